// The COM ports Windows knows now, as its device map lists them.
#include <windows.h>

#include <algorithm>

#include "platform/windows/wide_path.h"
#include "port_list.h"

namespace brimtal {
std::vector<SerialPortEntry> AvailableSerialPorts() {
  std::vector<SerialPortEntry> ports;
  HKEY map = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &map) !=
      ERROR_SUCCESS) {
    return ports;
  }
  // Each value: the device (\Device\Serial0, \Device\VCP0) and its port name (COM3).
  for (DWORD index = 0;; ++index) {
    wchar_t device[256];
    wchar_t name[64];
    DWORD deviceLength = 256, nameBytes = sizeof name, type = 0;
    const LONG status = RegEnumValueW(map, index, device, &deviceLength, nullptr, &type,
                                      reinterpret_cast<BYTE*>(name), &nameBytes);
    if (status == ERROR_NO_MORE_ITEMS) break;
    if (status != ERROR_SUCCESS || type != REG_SZ) continue;
    DWORD nameLength = nameBytes / sizeof(wchar_t);
    while (nameLength > 0 && name[nameLength - 1] == L'\0') --nameLength;
    ports.push_back({Utf8Path({name, nameLength}), Utf8Path({device, deviceLength})});
  }
  RegCloseKey(map);
  // COM3 before COM10, as people count.
  std::sort(ports.begin(), ports.end(), [](const SerialPortEntry& a, const SerialPortEntry& b) {
    return a.port.size() != b.port.size() ? a.port.size() < b.port.size() : a.port < b.port;
  });
  return ports;
}

}  // namespace brimtal
