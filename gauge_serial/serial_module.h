#pragma once
// Qt Serial Port as a library of its own, loaded when a gauge is first opened or the
// ports are first listed: a start without a gauge maps neither it nor udev.

#include <memory>
#include <vector>

#include "platform/loadable_module.h"
#include "port_list.h"
#include "serial_port.h"

namespace brimtal {

struct SerialModule {
  std::unique_ptr<SerialPort> (*makePort)();
  std::vector<SerialPortEntry> (*ports)();
};

// The module's own, which MakeSerialPort and AvailableSerialPorts reach through it.
std::unique_ptr<SerialPort> MakeQtSerialPort();
std::vector<SerialPortEntry> QtSerialPorts();

}  // namespace brimtal

BRIMTAL_MODULE_ENTRY const void* brimtal_serial_module();
