/*
 * Exports one constant table holding the addresses of the two Qt-backed functions.
 */
#include "serial_module.h"

namespace {

constexpr brimtal::SerialModule kModule{&brimtal::MakeQtSerialPort, &brimtal::QtSerialPorts};

}  // namespace

BRIMTAL_MODULE_ENTRY const void* brimtal_serial_module() {
  return &kModule;
}
