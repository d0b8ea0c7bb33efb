#pragma once
// A history read's answer for a window: the session reads where it says (the shop's server
// or this PC), and the answer is applied only if the window is still open, under Guarded.

#include <QPointer>
#include <QWidget>
#include <functional>

#include "error_box.h"
#include "session/session.h"

namespace brimtal {

// An answer for a window, applied only while it is still open, under Guarded.
inline ServerSync::ReadDone WhileOpen(
    QWidget* window, std::function<void(const HistoryResult&, bool fromServer)> apply) {
  QPointer<QWidget> alive(window);
  return [alive, apply = std::move(apply)](HistoryResult result, bool fromServer) {
    if (!alive) return;
    Guarded(alive, [&] { apply(result, fromServer); });
  };
}

}  // namespace brimtal
