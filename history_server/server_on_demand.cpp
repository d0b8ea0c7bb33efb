/*
 * Asks for the server module at each call and passes the call through its table, or answers with
 * the loader's error when there is no table.
 */
#include "history/unavailable_history.h"
#include "platform/loadable_module.h"
#include "server_module.h"

namespace brimtal {
namespace {

LoadedModule Loaded() {
  return LoadModule(BRIMTAL_MODULE_FILE, "brimtal_server_module");
}

}  // namespace

std::unique_ptr<HistoryServer> OpenServerLinkOnDemand(const std::string& conninfo,
                                                      PostToSession post) {
  const LoadedModule loaded = Loaded();
  if (loaded.table == nullptr) return UnavailableHistoryServer(loaded.error, std::move(post));
  // The table comes as an untyped pointer, so both sides must be built with the same ServerModule.
  return static_cast<const ServerModule*>(loaded.table)->open(conninfo, std::move(post));
}

HistoryResult CheckConnectionStringOnDemand(std::string_view conninfo) {
  if (conninfo.empty()) return {};
  const LoadedModule loaded = Loaded();
  if (loaded.table == nullptr) return {HistoryProblem::kLibraryMissing, loaded.error};
  return static_cast<const ServerModule*>(loaded.table)->check(conninfo);
}

}  // namespace brimtal
