#pragma once
// A recorded grind's Q-DAS file for the folder quality software watches, named by the
// grind's UUID; the history owes it there until it is written (qdas_outbox.h).

#include <optional>
#include <string>
#include <vector>

#include "history/grind_record.h"
#include "history/history_store.h"
#include "qdas/dfq_file.h"
#include "settings/preferences.h"
#include "texts/text_table.h"

namespace brimtal {

DfqOptions DfqOptionsOf(const Preferences& preferences, Language language);

// The file the grind owes the Q-DAS folder set now; nothing without a folder.
std::optional<OwedFile> QDasFileOwed(const Preferences& preferences, const GrindRecord& record,
                                     Language language);

}  // namespace brimtal
