#pragma once
// The serial ports the system has now, as the settings dialog offers them.

#include <string>
#include <vector>

namespace brimtal {

struct SerialPortEntry {
  std::string port;         // what the gauge's link opens: a system name or a path
  std::string description;  // the system's own words: "FT232R USB UART", or empty
};

std::vector<SerialPortEntry> AvailableSerialPorts();

}  // namespace brimtal
