#pragma once
// The shop's look: the font the operators know, and coloured captions.

#include <QFont>
#include <Qt>

class QWidget;

namespace brimtal {

// MS Sans Serif where the shop's Windows desktops have it; a plain sans-serif elsewhere.
QFont ShopFont(int pixelHeight, bool bold = false);

void SetTextColour(QWidget* widget, Qt::GlobalColor colour);

}  // namespace brimtal
