#pragma once
// Stand-ins for a history whose library could not be loaded (a damaged installation): every
// call fails with the loader's reason, so the operator is told on each grind instead of
// the grinds silently going nowhere.

#include <memory>
#include <string>

#include "history_server.h"
#include "history_store.h"

namespace brimtal {

std::unique_ptr<LocalHistory> UnavailableLocalHistory(std::string why);
// Its answers come through post, as a real server's do.
std::unique_ptr<HistoryServer> UnavailableHistoryServer(std::string why, PostToSession post);

}  // namespace brimtal
