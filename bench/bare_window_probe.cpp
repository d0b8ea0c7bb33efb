// The toolkit's floor: an empty Qt window of Brimtal's size, ended after its first paint.
#include "first_paint.h"

int main(int, char** argv) {
  return brimtal::bench::RunStartupProbe(argv[0], [] { return brimtal::bench::BareWindow(); });
}
