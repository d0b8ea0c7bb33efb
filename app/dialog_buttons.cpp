/*
 * Makes a standard button box and rewords its Cancel from the text table; OK keeps Qt's caption,
 * and parent owns the box.
 */
#include "dialog_buttons.h"

#include <QPushButton>

#include "qt_text.h"
#include "texts/text_table.h"

namespace brimtal {

QDialogButtonBox* MakeOkCancel(QWidget* parent, Language language) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, parent);
  buttons->button(QDialogButtonBox::Cancel)->setText(FromCp1250(TextTable(txCancel, language)));
  return buttons;
}

}  // namespace brimtal
