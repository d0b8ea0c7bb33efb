#include "platform/termination_requests.h"

namespace brimtal {

// A Windows desktop program has no such signals: logging off and "End task" close its
// window, which ends the event loop as usual.
int WatchTerminationRequests() {
  return -1;
}

}  // namespace brimtal
