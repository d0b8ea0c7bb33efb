// The toolkit's floor: an empty Qt window of Brimtal's size, ended after its first paint.
#include <QApplication>
#include <QWidget>

#include "first_paint.h"

int main(int, char** argv) {
  int argc = 1;
  char* args[] = {argv[0], nullptr};
  QApplication application(argc, args);
  QWidget window;
  window.move(192, 117);
  window.resize(1036, 675);
  brimtal::bench::ExitAfterFirstPaint probe(&window);
  window.show();
  return QApplication::exec();
}
