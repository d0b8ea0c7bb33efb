/*
 * The constructor installs HoldOrFail, which queues non-fatal messages in a process-wide list; the
 * destructor replays them in order.
 */
#include "startup_messages.h"

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace brimtal {
namespace {

struct HeldMessage {
  QtMsgType type;
  QString text;
};

std::vector<HeldMessage>& Held() {
  static std::vector<HeldMessage> held;
  return held;
}

void HoldOrFail(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtFatalMsg) {
    std::fputs("brimtal: cannot open its window: no display could be reached\n", stderr);
    // Ends at once, since returning from a fatal message would let Qt abort.
    std::_Exit(1);
  }
  Held().push_back({type, text});
}

}  // namespace

StartupMessages::StartupMessages() : previous_(qInstallMessageHandler(HoldOrFail)) {}

StartupMessages::~StartupMessages() {
  // The old handler must return first, or the replayed messages would be queued again.
  qInstallMessageHandler(previous_);
  for (const HeldMessage& message : std::exchange(Held(), {})) {
    const QMessageLogContext context;
    qt_message_output(message.type, context, message.text);
  }
}

}  // namespace brimtal
