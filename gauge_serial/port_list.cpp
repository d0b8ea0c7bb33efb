#include "port_list.h"

#include <QSerialPortInfo>

namespace brimtal {

std::vector<SerialPortEntry> AvailableSerialPorts() {
  std::vector<SerialPortEntry> ports;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    // Windows opens "COM3" by its name; elsewhere the device's path says the most.
#ifdef _WIN32
    const QString port = info.portName();
#else
    const QString port = info.systemLocation();
#endif
    ports.push_back({port.toStdString(), info.description().toStdString()});
  }
  return ports;
}

}  // namespace brimtal
