#pragma once
// The history window's list of rolls found: a roll is chosen by Enter, a click or the
// arrows, never by the focus passing through the list on its way elsewhere.

#include <QListWidget>

namespace brimtal {

class RollList : public QListWidget {
 public:
  using QListWidget::QListWidget;

 protected:
  void focusInEvent(QFocusEvent* event) override;
};

}  // namespace brimtal
