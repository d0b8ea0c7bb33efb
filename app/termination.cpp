/*
 * Waits on the descriptor through the event loop, so quit runs as ordinary Qt code; with a
 * negative descriptor nothing is installed.
 */
#include "termination.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include "platform/termination_requests.h"

namespace brimtal {

void QuitOnTerminationRequests(QObject* parent) {
  const int fd = WatchTerminationRequests();
  if (fd < 0) return;
  auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, parent);
  QObject::connect(notifier, &QSocketNotifier::activated, parent, [] { QCoreApplication::quit(); });
}

}  // namespace brimtal
