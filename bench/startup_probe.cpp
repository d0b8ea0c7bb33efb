// The real Brimtal window, built from the app library, ended after its first paint.
#include "app/menu.h"
#include "first_paint.h"

int main(int, char** argv) {
  return brimtal::bench::RunStartupProbe(argv[0],
                                         [] { return std::make_unique<brimtal::TWmenu>(); });
}
