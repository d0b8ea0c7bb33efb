#pragma once
// The SQLite history as a library of its own, loaded when the history is first used:
// SQLite stays out of a start that never records a grind.

#include <memory>
#include <string>

#include "history/history_store.h"
#include "platform/loadable_module.h"

namespace brimtal {

struct SqliteModule {
  std::unique_ptr<LocalHistory> (*open)(const std::string& path);
};

// The history in the file at path, through the module. When the module cannot be loaded,
// a history whose every call says why.
std::unique_ptr<LocalHistory> OpenSqliteHistoryOnDemand(const std::string& path);

}  // namespace brimtal

BRIMTAL_MODULE_ENTRY const void* brimtal_sqlite_module();
