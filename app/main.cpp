#include <QApplication>

#include "error_box.h"
#include "menu.h"
#include "session/session.h"

int main(int, char** argv) {
  // The program takes no arguments: Qt sees only the program's name.
  int argc = 1;
  char* args[] = {argv[0], nullptr};
  QApplication application(argc, args);
  brimtal::Guarded(nullptr, [] {
    brimtal::Session session;
    brimtal::TWmenu window(session);
    window.show();
    QApplication::exec();
  });
  return 0;
}
