#include <QApplication>
#include <memory>
#include <optional>
#include <string>

#include "error_box.h"
#include "focus_trace.h"
#include "menu.h"
#include "platform/library_search.h"
#include "session/session.h"
#include "shop_environment.h"
#include "startup_messages.h"
#include "termination.h"

int main(int, char** argv) {
  brimtal::KeepLibrarySearchToTheProgram();
  // The program takes no arguments: Qt sees only the program's name.
  int argc = 1;
  char* args[] = {argv[0], nullptr};
  std::optional<QApplication> application;
  {
    const brimtal::StartupMessages startup;
    application.emplace(argc, args);
  }
  brimtal::QuitOnTerminationRequests(&*application);
  brimtal::TraceFocusIfAsked(*application);
  brimtal::Guarded(nullptr, [] {
    // The history is a SQLite file beside the settings, opened when first needed.
    brimtal::Session session({}, brimtal::ShopHistory());
    brimtal::TWmenu window(session, brimtal::ShopEnvironment());
    window.show();
    QApplication::exec();
  });
  return 0;
}
