#pragma once
// The shop's look: the font the operators know, and coloured captions.

#include <QColor>
#include <QFont>
#include <QString>
#include <Qt>

class QLabel;
class QLineEdit;
class QWidget;

namespace brimtal {

// MS Sans Serif where the shop's Windows desktops have it; a plain sans-serif elsewhere.
QFont ShopFont(int pixelHeight, bool bold = false);

void SetTextColour(QWidget* widget, const QColor& colour);

// The measuring panel's caption and field: the large shop font, a field one line high.
QLabel* ShopLabel(QWidget* parent, const QString& name);
QLineEdit* ShopField(QWidget* parent, const QString& name, int width);

}  // namespace brimtal
