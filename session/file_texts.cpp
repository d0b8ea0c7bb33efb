/*
 * Words error codes for the operator by joining a shortened file name to what stands at the path
 * or, failing that, to the system's reason. The texts for unread and unsaved files share one
 * wording of the problem; the text for a failed write shares only the folder case and the system's
 * reasons.
 */
#include "file_texts.h"

#include "platform/classic_locale.h"
#include "platform/path_text.h"
#include "texts/cp1250.h"
#include "texts/filled_text.h"
#include "texts/text_table.h"

namespace brimtal {
namespace {}  // namespace

std::string SystemReasonText(std::error_code error, Language language) {
  const auto text = [language](TextId id) { return std::string(TextTable(id, language)); };
  // Comparing with std::errc matches by condition, so the system's own codes match as well as
  // generic ones. Documents::RefuseOwnFiles returns operation_not_permitted, so a refused write
  // over the program's own files reads as access denied.
  if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted)
    return text(txReadAccessDenied);
  if (error == std::errc::no_such_file_or_directory) return text(txReadNoSuchFile);
  if (error == std::errc::not_a_directory) return text(txReadPathNotAFolder);
  if (error == std::errc::filename_too_long) return text(txReadNameTooLong);
  if (error == std::errc::too_many_symbolic_link_levels) return text(txReadTooManyLinks);
  if (error == std::errc::io_error) return text(txReadFailed);
  // The system's own words would follow the user's locale: its number does not.
  return FilledText(txSystemError, language, {std::to_string(error.value())});
}

namespace {

// The file's own name; a long one keeps its start and its end (Windows-1250 is a byte a
// character; the end keeps the extension).
std::string ShownName(std::string_view path) {
  // Stops just after the last separator: a path without one is kept whole, and one ending in a
  // separator gives an empty name.
  std::size_t start = path.size();
  while (start > 0 && !IsPathSeparator(path[start - 1])) --start;
  std::string name(path.substr(start));
  if (name.size() > kShownNameLength) {
    // One byte is set aside for the ellipsis. With a limit of 20, head is 9 and tail 10, so a
    // 30-byte name loses its middle 11 bytes and comes out 20 long.
    const std::size_t head = (kShownNameLength - 1) / 2, tail = kShownNameLength - 1 - head;
    name.replace(head, name.size() - tail - head, "\x85");
  }
  return name;
}

}  // namespace

std::string ReadProblemText(std::error_code error, Language language) {
  if (error == std::errc::is_a_directory) return std::string(TextTable(txIsAFolder, language));
  // Only here does invalid_argument mean something other than a plain file; in WriteProblemText
  // the same code ends as a system error number.
  if (error == std::errc::invalid_argument)
    return std::string(TextTable(txNotAPlainFile, language));
  return std::string(TextTable(txCannotBeRead, language)) + ": " +
         SystemReasonText(error, language);
}

std::string UnreadableFileText(std::string_view path, std::error_code error, Language language) {
  std::string text = ShownName(path);
  text += ' ';
  text += ReadProblemText(error, language);
  return text;
}

std::string WriteProblemText(std::string_view path, std::error_code error, Language language) {
  std::string text(TextTable(txWriteError, language));
  text += ' ';
  text += ShownName(path);
  // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on " " + string.
  if (error == std::errc::is_a_directory) {
    text += ' ';
    text += TextTable(txIsAFolder, language);
  } else {
    text += ": ";
    text += SystemReasonText(error, language);
  }
  return text;
}

std::string NotSavedText(std::string_view path, std::error_code unread, std::size_t largest,
                         Language language) {
  // Converted before ShownName cuts it, since a cut by bytes could split a UTF-8 character.
  std::string text = ShownName(Utf8ToCp1250(path));
  text += ' ';
  if (unread == std::errc::file_too_large) {
    // Integer division rounds down to whole MiB: 16777216 bytes give 16, and a limit below 1 MiB
    // would show 0.
    text += FilledText(txLargerThan, language, {FormatClassic("%zu MiB", largest / (1024 * 1024))});
  } else {
    text += ReadProblemText(unread, language);
  }
  text += ": ";
  text += TextTable(txChangesNotSaved, language);
  return text;
}

}  // namespace brimtal
