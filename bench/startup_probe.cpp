// The real Brimtal window, as the program starts it, ended after its first paint.
#include "app/menu.h"
#include "app/shop_environment.h"
#include "first_paint.h"
#include "session/session.h"

int main(int, char** argv) {
  brimtal::Session session({}, brimtal::ShopHistory());
  return brimtal::bench::RunStartupProbe(argv[0], [&session] {
    return std::make_unique<brimtal::TWmenu>(session, brimtal::ShopEnvironment());
  });
}
