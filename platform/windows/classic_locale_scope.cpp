#include "platform/classic_locale_scope.h"

#include <clocale>
#include <cstring>
#include <new>

namespace brimtal {
namespace {

// Windows puts back its per-thread mode and the numeric locale's name (names are short:
// "Czech_Czechia.1250").
struct Saved {
  int mode;
  char name[56];
};
static_assert(sizeof(Saved) <= 64);

}  // namespace

ClassicLocaleScope::ClassicLocaleScope() : saved_{} {
  Saved* saved = new (saved_) Saved{_configthreadlocale(_ENABLE_PER_THREAD_LOCALE), {}};
  const char* current = std::setlocale(LC_NUMERIC, nullptr);
  if (current == nullptr || std::strlen(current) >= sizeof saved->name) current = "C";
  std::strcpy(saved->name, current);
  std::setlocale(LC_NUMERIC, "C");
}

ClassicLocaleScope::~ClassicLocaleScope() {
  Saved* saved = std::launder(reinterpret_cast<Saved*>(saved_));
  std::setlocale(LC_NUMERIC, saved->name);
  _configthreadlocale(saved->mode);
  saved->~Saved();
}

}  // namespace brimtal
