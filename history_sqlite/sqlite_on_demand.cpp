/*
 * Finds the module's entry by name, so the string must match the exported function; a null table
 * becomes a history carrying the load error.
 */
#include "history/unavailable_history.h"
#include "platform/loadable_module.h"
#include "sqlite_module.h"

namespace brimtal {

std::unique_ptr<LocalHistory> OpenSqliteHistoryOnDemand(const std::string& path) {
  const LoadedModule loaded = LoadModule(BRIMTAL_MODULE_FILE, "brimtal_sqlite_module");
  if (loaded.table == nullptr) return UnavailableLocalHistory(loaded.error);
  return static_cast<const SqliteModule*>(loaded.table)->open(path);
}

}  // namespace brimtal
