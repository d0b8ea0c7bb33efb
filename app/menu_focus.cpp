// How the window follows the focus: a control is entered and left only when the focus
// moves between this window's controls, never when the window itself loses or regains
// the focus, nor around a popup or a modal dialog.

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "error_box.h"
#include "measuring_panel.h"
#include "menu.h"
#include "reading_table.h"

namespace brimtal {

bool TWmenu::eventFilter(QObject* watched, QEvent* event) {
  auto* control = qobject_cast<QWidget*>(watched);
  if (control == nullptr) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::FocusIn: {
      // Arriving back from another window or a popup leaves the same control focused;
      // the first arrival after the window opens is the first entry.
      if (control != activeControl_) {
        Guarded(this, [this, control] {
          QWidget* left = activeControl_;
          activeControl_ = control;
          if (left != nullptr) ControlLeft(left);
          // Leaving may hide the control just reached and move the focus on again.
          if (activeControl_ == control) ControlEntered(control);
        });
      }
      break;
    }
    case QEvent::ShortcutOverride: {
      // A field takes some keys for itself (on Linux Ctrl+E is "end of line"); the
      // window's own shortcuts work from every control all the same.
      const auto* key = static_cast<QKeyEvent*>(event);
      const QKeySequence pressed(key->keyCombination());
      if (std::find(shortcuts_.begin(), shortcuts_.end(), pressed) != shortcuts_.end()) {
        event->ignore();
        return true;
      }
      break;
    }
    case QEvent::KeyPress: {
      auto* edit = qobject_cast<QLineEdit*>(control);
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (edit != nullptr && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        Guarded(this, [this, edit] { edLKeyPress(edit, 13); });
      } else if (edit != nullptr && key == Qt::Key_Escape) {
        Guarded(this, [this, edit] { edLKeyPress(edit, 27); });
      }
      break;  // the key goes on to the edit as usual
    }
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void TWmenu::ControlEntered(QWidget* control) {
  if (auto* edit = qobject_cast<QLineEdit*>(control)) edLEnter(edit);
}

void TWmenu::ControlLeft(QWidget* control) {
  if (control == edCSV) {
    edCSVExit();
  } else if (pnMeasuring->LeaveField(control)) {
    // The panel's own field: checked there.
  } else if (control == btVypocet) {
    btVypocetExit();
  } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    edLExit(edit);
  }
}

void TWmenu::edLEnter(QLineEdit* sender) {
  if (traceHandler) traceHandler("edLEnter", sender);
  SavedText = sender->text();
}

void TWmenu::edLKeyPress(QLineEdit* sender, char key) {
  if (key == 13) {
    MoveFocusToNext(sender);
  } else if (key == 27) {
    sender->setText(SavedText);
    MoveFocusToNext(sender);
  }
}

void TWmenu::MoveFocusToNext(QWidget* from) {
  // The target is chosen before the exit handler runs, so what that handler shows or
  // hides does not change where the focus goes.
  const auto order = tabOrder();
  const auto at = std::find(order.begin(), order.end(), from);
  if (at == order.end()) return;
  // The grind's last field leads to the first reading: the shape below it is set once
  // for a roll's kind, not at every grind, and Tab still reaches it.
  if (pnMeasuring->IsLastGrindField(from) && pnMeasuring->EnterFirstReading()) return;
  const std::size_t start = static_cast<std::size_t>(at - order.begin());
  for (std::size_t step = 1; step <= order.size(); ++step) {
    QWidget* candidate = order[(start + step) % order.size()];
    if (candidate != nullptr && candidate->isVisible() && candidate->isEnabled() &&
        (candidate->focusPolicy() & Qt::TabFocus)) {
      // Enter from the tolerance field leads to the first reading.
      if (pnMeasuring->IsReadingTable(candidate)) {
        pnMeasuring->EnterFirstReading();
      } else {
        candidate->setFocus(Qt::TabFocusReason);
      }
      return;
    }
  }
}

}  // namespace brimtal
