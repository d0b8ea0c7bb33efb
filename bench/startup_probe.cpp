// The real Brimtal window, built from the app library, ended after its first paint.
#include <QApplication>

#include "app/menu.h"
#include "first_paint.h"

int main(int, char** argv) {
  int argc = 1;
  char* args[] = {argv[0], nullptr};
  QApplication application(argc, args);
  brimtal::TWmenu window;
  brimtal::bench::ExitAfterFirstPaint probe(&window);
  window.show();
  return QApplication::exec();
}
