/*
 * Supplies the history opener and the server link opener as callables, so neither is opened until
 * the program calls them.
 */
#include "shop_environment.h"

#include "history_server/server_module.h"
#include "history_sqlite/sqlite_module.h"

namespace brimtal {

HistoryOpener ShopHistory() {
  return [](const std::string& path) { return OpenSqliteHistoryOnDemand(path); };
}

WindowEnvironment ShopEnvironment() {
  WindowEnvironment environment;
  environment.historyServer = OpenServerLinkOnDemand;
  return environment;
}

}  // namespace brimtal
