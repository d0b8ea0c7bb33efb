#include "file_texts.h"

#include "platform/path_text.h"
#include "texts/text_table.h"

namespace brimtal {
namespace {

std::string Reason(std::error_code error, std::uint32_t language) {
  const auto text = [language](TextId id) { return std::string(TextTable(id, language)); };
  if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted)
    return text(txReadAccessDenied);
  if (error == std::errc::no_such_file_or_directory) return text(txReadNoSuchFile);
  if (error == std::errc::not_a_directory) return text(txReadPathNotAFolder);
  if (error == std::errc::filename_too_long) return text(txReadNameTooLong);
  if (error == std::errc::too_many_symbolic_link_levels) return text(txReadTooManyLinks);
  if (error == std::errc::io_error) return text(txReadFailed);
  // The system's own words would follow the user's locale: its number does not.
  std::string other = text(txSystemError);
  other.replace(other.find('#'), 1, std::to_string(error.value()));
  return other;
}

}  // namespace

std::string ReadProblemText(std::error_code error, std::uint32_t language) {
  if (error == std::errc::is_a_directory) return std::string(TextTable(txIsAFolder, language));
  if (error == std::errc::invalid_argument)
    return std::string(TextTable(txNotAPlainFile, language));
  return std::string(TextTable(txCannotBeRead, language)) + ": " + Reason(error, language);
}

std::string UnreadableFileText(std::string_view path, std::error_code error,
                               std::uint32_t language) {
  std::size_t start = path.size();
  while (start > 0 && !IsPathSeparator(path[start - 1])) --start;
  std::string text(path.substr(start));
  if (text.size() > kShownNameLength) {
    // Windows-1250 is a byte a character; the end keeps the extension.
    const std::size_t head = (kShownNameLength - 1) / 2, tail = kShownNameLength - 1 - head;
    text.replace(head, text.size() - tail - head, "\x85");
  }
  text += ' ';
  text += ReadProblemText(error, language);
  return text;
}

}  // namespace brimtal
