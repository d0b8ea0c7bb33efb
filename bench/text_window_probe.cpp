// The floor of a window that draws text: the bare window with one label in Brimtal's
// font, ended after its first paint. Shows what loading fonts alone costs.
#include <QFont>
#include <QLabel>

#include "first_paint.h"

int main(int, char** argv) {
  return brimtal::bench::RunStartupProbe(argv[0], [] {
    auto window = brimtal::bench::BareWindow();
    auto* label = new QLabel(QStringLiteral("Délka válce  L ="), window.get());
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(16);
    label->setFont(font);
    label->move(10, 104);
    return window;
  });
}
