#include "roll_list.h"

#include <QSignalBlocker>

namespace brimtal {

void RollList::focusInEvent(QFocusEvent* event) {
  if (currentItem() != nullptr) {
    QListWidget::focusInEvent(event);
    return;
  }
  // Qt puts the cursor on the first item as the list takes the focus: the cursor stays
  // there for Enter, but no roll is chosen by it.
  const QSignalBlocker quiet(this);
  QListWidget::focusInEvent(event);
}

}  // namespace brimtal
