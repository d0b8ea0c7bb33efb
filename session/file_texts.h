#pragma once
// What the window says of a file it could not read: what stands at its path, or the
// system's reason, so that a folder is never called a missing file or a wrong one.

#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

#include "texts/text_table.h"

namespace brimtal {

// Windows-1250, for an error of ReadFileStart: "is a folder", "is not a plain file (a
// FIFO, a device)" or "cannot be read: access denied".
std::string ReadProblemText(std::error_code error, Language language);

// Windows-1250, the system's reason for an error: "access denied", "system error #5".
std::string SystemReasonText(std::error_code error, Language language);

// Windows-1250, for a document that could not be written: "Write error! grinds.dfq: part
// of the path is a file". path in Windows-1250.
std::string WriteProblemText(std::string_view path, std::error_code error, Language language);

// Windows-1250: the file's own name and its problem, "p.TXT is a folder", for a path in
// Windows-1250. A name longer than kShownNameLength keeps its start and its end around
// "…", so that the words fit the one line of the status.
inline constexpr std::size_t kShownNameLength = 20;
std::string UnreadableFileText(std::string_view path, std::error_code error, Language language);

// Windows-1250: "brimtal.ini is larger than 16 MiB: changes are not saved", for a file
// (UTF-8 path) that is not written over because it was not read whole: unread is
// errc::file_too_large for one beyond largest bytes, or ReadFileStart's error.
std::string NotSavedText(std::string_view path, std::error_code unread, std::size_t largest,
                         Language language);

}  // namespace brimtal
