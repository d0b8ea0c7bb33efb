#include "platform/classic_locale_scope.h"

#include <clocale>

namespace brimtal {

ClassicLocaleScope::ClassicLocaleScope()
    : previousMode_(_configthreadlocale(_ENABLE_PER_THREAD_LOCALE)) {
  const char* current = std::setlocale(LC_NUMERIC, nullptr);
  previousName_ = current != nullptr ? current : "C";
  std::setlocale(LC_NUMERIC, "C");
}

ClassicLocaleScope::~ClassicLocaleScope() {
  std::setlocale(LC_NUMERIC, previousName_.c_str());
  _configthreadlocale(previousMode_);
}

}  // namespace brimtal
