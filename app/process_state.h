#pragma once
// What lives for the whole run, outside the window.

#include <string>

#include "geometry/crown_state.h"
#include "settings/settings_record.h"

namespace brimtal {

class TWmenu;

extern TSettingsRecord Settings;
extern std::string SettingsPath;
extern CrownState Crown;  // ValL..ValM, OkL..OkM, ValR, ValVK, ValRK
extern bool FirstShowDone;
extern TWmenu* Wmenu;

// Back to the state at program start; for tests that create several windows.
void ResetProcessState();

}  // namespace brimtal
