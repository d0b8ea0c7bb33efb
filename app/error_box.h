#pragma once
// Exceptions never travel through the event loop: every handler runs under Guarded,
// and what escapes it is shown in a critical message box; then the program goes on.

#include <exception>
#include <utility>

class QWidget;
class QString;

namespace brimtal {

void ShowErrorBox(QWidget* parent, const QString& message);
void ShowCurrentException(QWidget* parent);

template <typename Handler>
void Guarded(QWidget* parent, Handler&& handler) {
  try {
    std::forward<Handler>(handler)();
  } catch (...) {
    ShowCurrentException(parent);
  }
}

}  // namespace brimtal
