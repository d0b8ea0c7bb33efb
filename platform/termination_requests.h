#pragma once

namespace brimtal {

// SIGTERM, SIGINT and SIGHUP (kill, Ctrl+C, logout) become a request to close, which the
// event loop reads like any other event: a descriptor that becomes readable when one
// arrives. -1 where the system has no such signals or the descriptor cannot be made.
int WatchTerminationRequests();

}  // namespace brimtal
