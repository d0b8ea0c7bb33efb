/*
 * Defines the globals shared for the whole run and one function that returns them to their initial
 * values.
 */
#include "process_state.h"

namespace brimtal {

TSettingsRecord Settings{};
std::string SettingsPath;
CrownState Crown;
bool FirstShowDone = false;
TWmenu* Wmenu = nullptr;

void ResetProcessState() {
  Settings = TSettingsRecord{};
  SettingsPath.clear();
  Crown = CrownState{};
  FirstShowDone = false;
  Wmenu = nullptr;
}

}  // namespace brimtal
