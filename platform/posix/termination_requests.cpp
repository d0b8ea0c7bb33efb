/*
 * Turns SIGTERM, SIGINT and SIGHUP into bytes on a pipe: the handler writes to the end kept in
 * g_writeEnd, and the caller watches the other.
 */
#include "platform/termination_requests.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace brimtal {
namespace {

int g_writeEnd = -1;

extern "C" void NoteTerminationRequest(int) {
  // Only async-signal-safe calls here: one byte down the pipe, errno untouched.
  const int saved = errno;
  const char byte = 1;
  (void)!write(g_writeEnd, &byte, 1);
  errno = saved;
}

}  // namespace

int WatchTerminationRequests() {
  int ends[2];
  // Non-blocking, so that a full pipe cannot stall the handler; the read end is readable by then
  // anyway.
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
  // Set before the handlers are installed, since a signal may arrive at once.
  g_writeEnd = ends[1];
  struct sigaction action {};
  action.sa_handler = NoteTerminationRequest;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
  return ends[0];
}

}  // namespace brimtal
