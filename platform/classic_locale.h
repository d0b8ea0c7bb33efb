#pragma once
// printf and scanf in the classic "C" locale, whatever locale the process runs in:
// numbers are always written and read with '.' as the decimal point.

#include <optional>
#include <string>

// On Windows the build uses __USE_MINGW_ANSI_STDIO: mingw-w64's own printf and scanf,
// which round as glibc does and know %zu and %Lf, instead of the system library's. The
// formats are checked against that printf, not the system's.
#ifdef _WIN32
#define BRIMTAL_PRINTF_ARCHETYPE gnu_printf
#else
#define BRIMTAL_PRINTF_ARCHETYPE printf
#endif

namespace brimtal {

std::string FormatClassic(const char* format, ...)
    __attribute__((format(BRIMTAL_PRINTF_ARCHETYPE, 1, 2)));

// Appends to out instead of returning a new string; for hot loops.
void AppendClassic(std::string& out, const char* format, ...)
    __attribute__((format(BRIMTAL_PRINTF_ARCHETYPE, 2, 3)));

// The C library's "%lf" scan of a NUL-terminated text: leading blanks, sign, exponent,
// hex, inf and nan as the library reads them, trailing characters ignored.
// 0.0 when the text holds no number.
double ScanDoubleClassic(const char* text);

// The same scan, but nothing when the text holds no number.
std::optional<double> ScanDoubleClassicChecked(const char* text);

}  // namespace brimtal
