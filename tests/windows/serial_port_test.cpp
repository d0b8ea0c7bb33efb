// The gauge's port on Windows' own COM calls, under Wine or Windows: the ports listed
// from the system's device map in the order people count them, a port that is not there,
// and a device that is no serial port. Readings through a real port are the Wine
// end-to-end test's (a pseudo-terminal as COM9).

#include <gtest/gtest.h>
#include <windows.h>

#include <QCoreApplication>
#include <string>
#include <vector>

#include "gauge/gauge_profile.h"
#include "gauge_serial/port_list.h"
#include "gauge_serial/serial_gauge_link.h"

namespace brimtal {
namespace {

class WindowsSerialTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "serial_port_test";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) new QCoreApplication(argc, argv);
  }
};

// The device map is the system's; the test adds two ports of its own and takes them away.
class DeviceMap {
 public:
  DeviceMap() {
    opened_ = RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, nullptr,
                              REG_OPTION_VOLATILE, KEY_READ | KEY_WRITE, nullptr, &key_,
                              nullptr) == ERROR_SUCCESS;
  }
  ~DeviceMap() {
    for (const std::wstring& device : added_) RegDeleteValueW(key_, device.c_str());
    if (opened_) RegCloseKey(key_);
  }
  bool Add(const std::wstring& device, const std::wstring& port) {
    const auto bytes = static_cast<DWORD>((port.size() + 1) * sizeof(wchar_t));
    if (!opened_ ||
        RegSetValueExW(key_, device.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(port.c_str()),
                       bytes) != ERROR_SUCCESS) {
      return false;
    }
    added_.push_back(device);
    return true;
  }

 private:
  HKEY key_ = nullptr;
  bool opened_ = false;
  std::vector<std::wstring> added_;
};

TEST_F(WindowsSerialTest, ThePortsAreListedFromTheDeviceMapCom3BeforeCom10) {
  DeviceMap map;
  if (!map.Add(L"\\Device\\BrimtalTest10", L"COM210") ||
      !map.Add(L"\\Device\\BrimtalTest3", L"COM23")) {
    GTEST_SKIP() << "the device map may not be written here (not an administrator)";
  }
  std::vector<std::string> ports;
  for (const SerialPortEntry& entry : AvailableSerialPorts()) {
    if (entry.description.starts_with("\\Device\\BrimtalTest")) ports.push_back(entry.port);
  }
  EXPECT_EQ(ports, (std::vector<std::string>{"COM23", "COM210"}));
}

TEST_F(WindowsSerialTest, APortThatIsNotThereIsNotFoundAndLookedForAgain) {
  SerialGaugeLink link;
  link.SetRetryInterval(50);
  std::vector<GaugeState> states;
  link.onState = [&](GaugeState state) { states.push_back(state); };
  link.Connect("COM250", GaugeProfile{});
  EXPECT_EQ(link.state(), GaugeState::kNotFound);
  EXPECT_FALSE(link.failureDetail().empty());
  EXPECT_FALSE(link.Request());
  // Still not there after a few tries: the state stays, with no flicker.
  QCoreApplication::processEvents();
  Sleep(200);
  QCoreApplication::processEvents();
  EXPECT_EQ(states, (std::vector<GaugeState>{GaugeState::kNotFound}));
}

TEST_F(WindowsSerialTest, ADeviceThatIsNoSerialPortIsRefusedNotOpened) {
  SerialGaugeLink link;
  link.Connect("NUL", GaugeProfile{});
  EXPECT_EQ(link.state(), GaugeState::kFailed);
  EXPECT_FALSE(link.failureDetail().empty());
}

}  // namespace
}  // namespace brimtal
