#include "qdas_outbox.h"

#include <set>
#include <vector>

#include "platform/file_reading.h"
#include "platform/file_replacement.h"
#include "platform/path_text.h"
#include "texts/filled_text.h"
#include "texts/text_table.h"

namespace brimtal {
namespace {

// Enough for a pass to end soon behind a folder that takes each file slowly.
constexpr std::size_t kBatch = 200;

// Brimtal's own file is there already: written just before a kill, before it was marked.
bool IsTheSameFile(const std::string& path, const std::string& bytes) {
  std::string there;
  return !ReadFileStart(path, bytes.size() + 1, there) && there == bytes;
}

}  // namespace

QDasOutbox::QDasOutbox(std::function<LocalHistory*()> local) : local_(std::move(local)) {}

std::error_code QDasOutbox::Write(const OwedFile& file) const {
  std::string path = file.folder;
  if (!path.empty() && !IsPathSeparator(path.back())) path += '/';
  path += file.name;
  // The watched folder is the shop's to make: a missing one is reported, never made.
  const std::error_code error = WriteNewFile(path, file.bytes);
  if (error == std::errc::file_exists && IsTheSameFile(path, file.bytes)) return {};
  return error;
}

void QDasOutbox::WriteOwed() {
  LocalHistory* local = local_ ? local_() : nullptr;
  if (local == nullptr) return;
  lastProblem_ = {};
  // A folder that refused one file refuses the rest of this pass too; a name taken
  // refuses only its own file.
  std::set<std::string> refusing;
  for (;;) {
    std::vector<OwedFile> owed;
    if (!local->OwedFiles(kBatch, owed).ok()) break;
    std::size_t written = 0;
    for (const OwedFile& file : owed) {
      if (refusing.count(file.folder) != 0) continue;
      const std::error_code error = Write(file);
      if (!error) {
        if (!local->MarkFileWritten(file.uuid).ok()) break;
        ++written;
        continue;
      }
      lastProblem_ = error;
      if (error != std::errc::file_exists) refusing.insert(file.folder);
    }
    if (written < kBatch || written < owed.size()) break;
  }
  std::size_t count = 0;
  if (local->CountOwedFiles(count).ok()) waiting_ = count;
  if (waiting_ == 0) lastProblem_ = {};
}

std::string QDasReasonText(std::error_code error, Language language) {
  TextId reason = txQDasFailed;
  if (error == std::errc::not_a_directory || error == std::errc::no_such_file_or_directory) {
    reason = txQDasNoFolder;
  } else if (error == std::errc::no_space_on_device) {
    reason = txQDasDiskFull;
  } else if (error == std::errc::file_exists) {
    reason = txQDasNameTaken;
  } else if (error == std::errc::permission_denied || error == std::errc::read_only_file_system ||
             error == std::errc::is_a_directory || error == std::errc::operation_not_permitted) {
    reason = txQDasRefused;
  }
  return std::string(TextTable(reason, language));
}

std::string QDasWaitingText(const QDasOutbox& outbox, Language language) {
  if (outbox.waiting() == 0) return {};
  std::string text = FilledText(outbox.waiting() == 1 ? txQDasOneWaiting : txQDasWaiting, language,
                                {std::to_string(outbox.waiting())});
  if (outbox.lastProblem()) text += ": " + QDasReasonText(outbox.lastProblem(), language);
  return text;
}

}  // namespace brimtal
