// MakeSerialPort and AvailableSerialPorts through the module, loaded on first use.
#include <utility>

#include "platform/loadable_module.h"
#include "serial_module.h"

namespace brimtal {
namespace {

const SerialModule* Module(std::string& why) {
  const LoadedModule loaded = LoadModule(BRIMTAL_MODULE_FILE, "brimtal_serial_module");
  why = loaded.error;
  return static_cast<const SerialModule*>(loaded.table);
}

// A port that cannot be opened, because the library that opens ports could not be
// loaded: the gauge's status says why.
class UnavailableSerialPort final : public SerialPort {
 public:
  explicit UnavailableSerialPort(std::string why) : why_(std::move(why)) {}
  bool Open(const std::string&, const GaugeProfile&) override { return false; }
  void Close() override {}
  std::string ReadAll() override { return {}; }
  void Write(std::string_view) override {}
  SerialError error() const override { return SerialError::kOther; }
  std::string errorText() const override { return why_; }

 private:
  std::string why_;
};

}  // namespace

std::unique_ptr<SerialPort> MakeSerialPort() {
  std::string why;
  const SerialModule* module = Module(why);
  if (module == nullptr) return std::make_unique<UnavailableSerialPort>(std::move(why));
  return module->makePort();
}

std::vector<SerialPortEntry> AvailableSerialPorts() {
  std::string why;
  const SerialModule* module = Module(why);
  return module != nullptr ? module->ports() : std::vector<SerialPortEntry>{};
}

}  // namespace brimtal
