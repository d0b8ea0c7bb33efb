#pragma once
// The Q-DAS files that the PC's grinds owe their watched folders. A grind and its file are
// owed in one transaction; the file is written when it can be (right after the grind, at
// start and every minute, oldest first), and once written it is never written again, so a
// watcher that has imported and moved it away never imports it twice. A file is made new
// in its folder, never through a link, and a file of its name that Brimtal did not write
// is left alone and named as the reason the grind's file still waits.

#include <cstddef>
#include <functional>
#include <string>
#include <system_error>

#include "history/history_store.h"
#include "texts/text_table.h"

namespace brimtal {

class QDasOutbox {
 public:
  explicit QDasOutbox(std::function<LocalHistory*()> local);

  // Writes what is owed, as far as the folders take it; afterwards waiting() and
  // lastProblem() say what is left and why.
  void WriteOwed();
  // Files still owed, as last counted.
  std::size_t waiting() const { return waiting_; }
  // Why the last file that stayed owed was not written; nothing when none stayed.
  std::error_code lastProblem() const { return lastProblem_; }

 private:
  std::error_code Write(const OwedFile& file) const;

  std::function<LocalHistory*()> local_;
  std::size_t waiting_ = 0;
  std::error_code lastProblem_;
};

// "Q-DAS: 3 files waiting: the disk is full" (Windows-1250); "" while nothing waits.
std::string QDasWaitingText(const QDasOutbox& outbox, Language language);

// Why a Q-DAS file could not be written, Windows-1250: "the disk is full".
std::string QDasReasonText(std::error_code error, Language language);

}  // namespace brimtal
