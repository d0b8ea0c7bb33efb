#pragma once
// Where the window may stand: wholly on the screen's free area (without the task bar),
// whatever size and place the last run kept or the window manager gave it. Decided here,
// without a display, so that every screen a shop has can be tried in a test.

#include "settings/preferences.h"

namespace brimtal {

// The window manager's frame around the window's own area, in pixels.
struct FrameMargins {
  int left = 0, top = 0;      // from the frame's corner to the window's own
  int width = 0, height = 0;  // what the frame adds in all
};

struct Placement {
  int width = 0, height = 0;        // the window's own area
  int frameLeft = 0, frameTop = 0;  // where the frame's corner goes
};

// window: the window's own area now; available: the screen's free area; least: the
// window's least size, which wins over a screen too small for it (the corner then stays
// on the screen).
Placement KeptOnScreen(const WindowPlace& window, const FrameMargins& frame,
                       const WindowPlace& available, int leastWidth, int leastHeight);

}  // namespace brimtal
