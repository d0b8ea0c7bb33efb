/*
 * Builds fonts, labels and fields alike for the panels, naming each widget so that it can be found
 * by object name.
 */
#include "shop_look.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

namespace brimtal {

QFont ShopFont(int pixelHeight, bool bold) {
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                    QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  // Pixels, not points, so the text keeps its proportion to ShopField's fixed height of 28.
  font.setPixelSize(pixelHeight);
  font.setBold(bold);
  return font;
}

// Labels draw with WindowText and buttons with ButtonText, so both are set; the palette's other
// colours stay.
void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::ButtonText, colour);
  widget->setPalette(palette);
}

QLabel* ShopLabel(QWidget* parent, const QString& name) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setFont(ShopFont(16));
  return label;
}

QLineEdit* ShopField(QWidget* parent, const QString& name, int width) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  field->setFont(ShopFont(16));
  field->setFixedSize(width, 28);
  return field;
}

}  // namespace brimtal
