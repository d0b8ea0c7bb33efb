#include "platform/classic_locale.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <string>

// Built with __USE_MINGW_ANSI_STDIO: mingw-w64's own printf and scanf, which round
// correctly and read long double, instead of the system library's.

namespace brimtal {
namespace {

// This thread's numeric locale is "C" for one call; other threads and the process's
// locale stay as they are.
class ClassicLocaleScope {
 public:
  ClassicLocaleScope() : previousMode_(_configthreadlocale(_ENABLE_PER_THREAD_LOCALE)) {
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    previous_ = current != nullptr ? current : "C";
    std::setlocale(LC_NUMERIC, "C");
  }
  ~ClassicLocaleScope() {
    std::setlocale(LC_NUMERIC, previous_.c_str());
    _configthreadlocale(previousMode_);
  }
  ClassicLocaleScope(const ClassicLocaleScope&) = delete;
  ClassicLocaleScope& operator=(const ClassicLocaleScope&) = delete;

 private:
  int previousMode_;
  std::string previous_;
};

__attribute__((format(gnu_printf, 2, 0))) void AppendFormatted(std::string& out, const char* format,
                                                               va_list args) {
  ClassicLocaleScope scope;
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  if (n > 0) {
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(n) + 1);
    std::vsnprintf(out.data() + at, static_cast<std::size_t>(n) + 1, format, again);
    out.resize(at + static_cast<std::size_t>(n));
  }
  va_end(again);
}

}  // namespace

std::string FormatClassic(const char* format, ...) {
  std::string out;
  va_list args;
  va_start(args, format);
  AppendFormatted(out, format, args);
  va_end(args);
  return out;
}

void AppendClassic(std::string& out, const char* format, ...) {
  va_list args;
  va_start(args, format);
  AppendFormatted(out, format, args);
  va_end(args);
}

double ScanDoubleClassic(const char* text) {
  return ScanDoubleClassicChecked(text).value_or(0.0);
}

std::optional<double> ScanDoubleClassicChecked(const char* text) {
  ClassicLocaleScope scope;
  double value = 0.0;
  if (std::sscanf(text, "%lf", &value) != 1) return std::nullopt;
  return value;
}

}  // namespace brimtal
