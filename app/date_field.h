#pragma once
// A date field that Tab leaves at once, as it leaves every other field: the arrows and
// Left and Right move between its year, month and day.

#include <QDateEdit>

namespace brimtal {

class DateField : public QDateEdit {
 public:
  using QDateEdit::QDateEdit;

 protected:
  bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

}  // namespace brimtal
