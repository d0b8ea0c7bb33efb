// The floor of a window that draws text: the bare window with one label in the same font,
// ended after its first paint. Shows what loading fonts alone costs.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QWidget>

#include "first_paint.h"

int main(int, char** argv) {
  int argc = 1;
  char* args[] = {argv[0], nullptr};
  QApplication application(argc, args);
  QWidget window;
  window.move(192, 117);
  window.resize(1036, 675);
  QLabel label(QStringLiteral("Délka válce  L ="), &window);
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                    QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  font.setPixelSize(16);
  label.setFont(font);
  label.move(10, 104);
  brimtal::bench::ExitAfterFirstPaint probe(&window);
  window.show();
  return QApplication::exec();
}
