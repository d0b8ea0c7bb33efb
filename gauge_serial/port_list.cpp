#include "serial_module.h"

#include <QSerialPortInfo>

namespace brimtal {

std::vector<SerialPortEntry> QtSerialPorts() {
  std::vector<SerialPortEntry> ports;
  // The device's path says the most: /dev/ttyUSB0.
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    ports.push_back({info.systemLocation().toStdString(), info.description().toStdString()});
  }
  return ports;
}

}  // namespace brimtal
