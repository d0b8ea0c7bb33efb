#include "platform/classic_locale_scope.h"

#include <locale.h>

namespace brimtal {
namespace {

locale_t ClassicLocale() {
  static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return classic;
}

}  // namespace

ClassicLocaleScope::ClassicLocaleScope() : previousLocale_(uselocale(ClassicLocale())) {}

ClassicLocaleScope::~ClassicLocaleScope() {
  uselocale(static_cast<locale_t>(previousLocale_));
}

}  // namespace brimtal
