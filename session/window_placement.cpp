#include "window_placement.h"

#include <algorithm>

namespace brimtal {

Placement KeptOnScreen(const WindowPlace& window, const FrameMargins& frame,
                       const WindowPlace& available, int leastWidth, int leastHeight) {
  Placement place;
  // Never larger than the screen offers, frame included.
  place.width = std::min(window.width, std::max(available.width - frame.width, leastWidth));
  place.height = std::min(window.height, std::max(available.height - frame.height, leastHeight));
  // Then moved onto it; a window wider than the screen keeps its left edge on it.
  const int right = available.x + available.width - place.width - frame.width;
  const int bottom = available.y + available.height - place.height - frame.height;
  place.frameLeft = std::clamp(window.x - frame.left, available.x, std::max(available.x, right));
  place.frameTop = std::clamp(window.y - frame.top, available.y, std::max(available.y, bottom));
  return place;
}

}  // namespace brimtal
