// The real Brimtal window, built from the app library, ended after its first paint.
#include "app/menu.h"
#include "first_paint.h"
#include "session/session.h"

int main(int, char** argv) {
  brimtal::Session session;
  return brimtal::bench::RunStartupProbe(
      argv[0], [&session] { return std::make_unique<brimtal::TWmenu>(session); });
}
