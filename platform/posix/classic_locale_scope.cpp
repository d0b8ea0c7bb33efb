/*
 * Installs the "C" locale for the calling thread and keeps the locale that uselocale returned in
 * the scope's own bytes, from which the destructor reinstates it. Nested scopes must end in
 * reverse order.
 */
#include "platform/classic_locale_scope.h"

#include <locale.h>

#include <new>

namespace brimtal {
namespace {

// POSIX puts back the thread's locale object.
struct Saved {
  locale_t previous;
};
static_assert(sizeof(Saved) <= 64);

locale_t ClassicLocale() {
  static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return classic;
}

}  // namespace

ClassicLocaleScope::ClassicLocaleScope() : saved_{} {
  new (saved_) Saved{uselocale(ClassicLocale())};
}

ClassicLocaleScope::~ClassicLocaleScope() {
  Saved* saved = std::launder(reinterpret_cast<Saved*>(saved_));
  uselocale(saved->previous);
  saved->~Saved();
}

}  // namespace brimtal
