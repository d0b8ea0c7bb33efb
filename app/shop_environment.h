#pragma once
// What the program runs with, for main and for whatever measures its start: the SQLite
// history beside the settings, the shop's server when the preferences name one, and the
// serial gauge. Each library behind them is loaded when first used.

#include "menu.h"
#include "session/session.h"

namespace brimtal {

HistoryOpener ShopHistory();
WindowEnvironment ShopEnvironment();

}  // namespace brimtal
