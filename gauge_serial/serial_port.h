#pragma once
// One serial port, opened with a gauge's line settings, told of on the loop of the thread
// that made it: bytes have come, or the port failed. Qt Serial Port makes it on Linux;
// on Windows the system's own COM calls do (win_serial_port.cpp).

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "gauge/gauge_profile.h"

namespace brimtal {

enum class SerialError {
  kNone,
  kNotFound,  // no such port
  kBusy,      // another program has it, or it may not be opened
  kGone,      // it went away while open: a USB adapter unplugged
  kOther,
};

class SerialPort {
 public:
  virtual ~SerialPort() = default;

  // False, with error() and errorText(), when the port cannot be opened as the profile's
  // line settings say.
  virtual bool Open(const std::string& name, const GaugeProfile& profile) = 0;
  virtual void Close() = 0;
  // The bytes received and not yet taken.
  virtual std::string ReadAll() = 0;
  virtual void Write(std::string_view bytes) = 0;

  virtual SerialError error() const = 0;
  // The system's own words for the last failure.
  virtual std::string errorText() const = 0;

  std::function<void()> onReadyRead;
  std::function<void(SerialError)> onError;
};

std::unique_ptr<SerialPort> MakeSerialPort();

}  // namespace brimtal
