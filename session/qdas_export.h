#pragma once
// A recorded grind's Q-DAS file, written into the folder quality software watches: through
// a temporary file and a rename, so that the watcher never reads half a file, and named
// by the grind's UUID, so that a grind written twice is one file.

#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "history/grind_record.h"
#include "history/history_store.h"
#include "qdas/dfq_file.h"
#include "settings/preferences.h"

namespace brimtal {

DfqOptions DfqOptionsOf(const Preferences& preferences, std::uint32_t language);

struct QDasWrite {
  bool attempted = false;  // false without a folder
  std::string path;        // file-system path
  std::error_code error;
};

QDasWrite WriteQDasFile(const Preferences& preferences, const GrindRecord& record,
                        std::optional<double> scrapDiameter, std::uint32_t language);

// The grinds of these UUIDs, each with its roll's scrap diameter, as an export writes
// them; nothing and the first problem where one cannot be read.
HistoryResult ReadDfqGrinds(HistoryStore& store, const std::vector<std::string>& uuids,
                            std::vector<DfqGrind>& out);

// "Q-DAS file not written: the disk is full", Windows-1250.
std::string QDasProblemText(std::error_code error, std::uint32_t language);

}  // namespace brimtal
