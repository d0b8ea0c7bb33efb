#pragma once
// Writing the protocol file at the operator's path.

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "protocol.h"
#include "texts/text_table.h"

namespace brimtal {

// The directory part of a protocol path, if it has one that is to be created:
// the text before the last separator, unless that separator is the first character.
std::optional<std::string> ProtocolDirectoryPart(const std::string& path);

// Creates the missing folders above a Windows-1250 protocol path (or any file written
// beside it). A folder that cannot be made shows as the failure to write into it.
void MakeProtocolFolder(const std::string& path);

// Creates missing directories, then replaces the file at the Windows-1250 path with the
// complete protocol.
// No error means the whole protocol reached the file; on failure the old file stays.
std::error_code WriteProtocol(const std::string& path, const ProtocolValues& values,
                              Language language, const Measurements& measurements = {},
                              const GrindRoll& roll = {});
// The same with a protocol's bytes already formatted; any document written beside a
// protocol (its PDF, a window's CSV) is written so too.
std::error_code WriteProtocolBytes(const std::string& path, std::string_view bytes);

}  // namespace brimtal
