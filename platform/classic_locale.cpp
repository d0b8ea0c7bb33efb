/*
 * Formats and scans numbers while a ClassicLocaleScope is held for the length of the call. Both
 * formatting functions feed one append helper, and both scans share one sscanf.
 */
#include "platform/classic_locale.h"

#include <cstdarg>
#include <cstdio>

#include "platform/classic_locale_scope.h"

namespace brimtal {
namespace {

__attribute__((format(BRIMTAL_PRINTF_ARCHETYPE, 2, 0))) void AppendFormatted(std::string& out,
                                                                             const char* format,
                                                                             va_list args) {
  ClassicLocaleScope scope;
  char small[512];
  va_list again;
  // The first vsnprintf uses up args, so the second pass needs its own copy.
  va_copy(again, args);
  const int n = std::vsnprintf(small, sizeof small, format, args);
  // On a formatting error out stays as it was, so FormatClassic returns an empty string.
  if (n < 0) {
    va_end(again);
    return;
  }
  // n leaves out the terminating NUL: 511 characters fit, 512 take the second pass.
  if (static_cast<std::size_t>(n) < sizeof small) {
    out.append(small, static_cast<std::size_t>(n));
  } else {
    const std::size_t at = out.size();
    // One extra byte takes the NUL and is then cut off: size 10 with n 600 grows to 611, then ends
    // at 610.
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
  // No number leaves 0.0.
  return ScanDoubleClassicChecked(text).value_or(0.0);
}

std::optional<double> ScanDoubleClassicChecked(const char* text) {
  ClassicLocaleScope scope;
  double value = 0.0;
  if (std::sscanf(text, "%lf", &value) != 1) return std::nullopt;
  return value;
}

}  // namespace brimtal
