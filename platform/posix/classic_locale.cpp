/*
 * Formats and scans numbers through the C library while the calling thread is switched to the "C"
 * locale, so that the decimal separator is a point whatever the user's locale. Both formatting
 * functions pass their argument list to AppendFormatted, which appends to a string; both scanning
 * functions read one double with sscanf. A scope object lasts for each such call, and its
 * destructor puts the thread's earlier locale back.
 */
#include "platform/classic_locale.h"

#include <locale.h>

#include <cstdarg>
#include <cstdio>

namespace brimtal {
namespace {

locale_t ClassicLocale() {
  static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return classic;
}

// Switches this thread to the classic locale for one call; the process locale stays untouched.
class ClassicLocaleScope {
 public:
  ClassicLocaleScope() : previous_(uselocale(ClassicLocale())) {}
  ~ClassicLocaleScope() { uselocale(previous_); }
  ClassicLocaleScope(const ClassicLocaleScope&) = delete;
  ClassicLocaleScope& operator=(const ClassicLocaleScope&) = delete;

 private:
  locale_t previous_;
};

__attribute__((format(printf, 2, 0))) void AppendFormatted(std::string& out, const char* format,
                                                           va_list args) {
  ClassicLocaleScope scope;
  char small[512];
  va_list again;
  // The first vsnprintf uses up args, so the second pass for a long result needs its own copy.
  va_copy(again, args);
  const int n = std::vsnprintf(small, sizeof small, format, args);
  if (n < 0) {
    va_end(again);
    return;
  }
  // n leaves out the terminating null: 511 characters still fit in small, 512 take the second
  // pass.
  if (static_cast<std::size_t>(n) < sizeof small) {
    out.append(small, static_cast<std::size_t>(n));
  } else {
    const std::size_t at = out.size();
    // For 600 characters this adds 601 bytes, because vsnprintf also writes a null; the last
    // resize drops it.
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
  ClassicLocaleScope scope;
  double value = 0.0;
  // The count is ignored on purpose: no number leaves 0.0.
  (void)std::sscanf(text, "%lf", &value);
  return value;
}

std::optional<double> ScanDoubleClassicChecked(const char* text) {
  ClassicLocaleScope scope;
  double value = 0.0;
  if (std::sscanf(text, "%lf", &value) != 1) return std::nullopt;
  return value;
}

}  // namespace brimtal
