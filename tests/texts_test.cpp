/*
 * Checks the fixed text and unit tables, the language list, the Windows-1250 conversions and the
 * number formatting that ignores the locale. Table texts are held as Windows-1250 bytes, so the
 * conversion tests also feed them through decoding to UTF-8 and back. Results are compared with
 * something independent where there is one: the system's converter for decoding, a lookup by code
 * point for the exact encoding, and a fixture file for numbers. The tests can run in any order;
 * only the locale suite touches process-wide state, and it resets that after each test.
 */
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <array>
#include <optional>
#include <stdexcept>

#include <clocale>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/classic_locale.h"
#include "texts/cp1250.h"
#include "texts/text_table.h"

namespace brimtal {
namespace {

// Every entry's length in bytes, Czech, English, German: the protocol's columns and the
// window's layout depend on them.
TEST(TextTable, EveryEntryHasItsLengthInEveryLanguage) {
  // Rows follow the TextId values from 0 to txWriteError, and columns follow the Language values.
  // A text inserted before txWriteError without a row here shifts the later rows against their
  // lengths and leaves the last one zero.
  const int lengths[txWriteError + 1][3] = {
      {16, 20, 15}, {18, 16, 19}, {23, 15, 15}, {25, 26, 21}, {24, 23, 25}, {30, 21, 26},
      {26, 24, 20}, {12, 10, 9},  {12, 10, 9},  {15, 10, 11}, {6, 9, 6},    {7, 11, 10},
      {24, 24, 24}, {24, 24, 24}, {24, 24, 24}, {24, 24, 24}, {24, 24, 24}, {36, 37, 35},
      {13, 9, 15},  {15, 9, 12},  {7, 5, 7},    {7, 5, 9},    {18, 14, 12}, {13, 12, 14},
  };
  for (int row = 0; row <= txWriteError; ++row) {
    for (const Language language : {kCzech, kEnglish, kGerman}) {
      const std::string_view text = TextTable(static_cast<TextId>(row), language);
      EXPECT_EQ(text.size(), static_cast<std::size_t>(lengths[row][language]))
          << "row " << row << " language " << language;
      // Reads one byte past the view on purpose: each entry must end in a NUL, so that data() also
      // works as a C string.
      EXPECT_EQ(text.data()[text.size()], '\0');
    }
  }
}

TEST(Languages, AreListedInTableOrderAndAStoredNumberNamesOne) {
  // An ASSERT, because the lines below index the first three entries and must not run on a shorter
  // list.
  ASSERT_GE(kLanguageCount, 3u);
  EXPECT_EQ(kLanguageList[kCzech].code, "cs");
  EXPECT_EQ(kLanguageList[kEnglish].code, "en");
  EXPECT_EQ(kLanguageList[kGerman].code, "de");
  for (std::uint32_t index = 0; index < kLanguageCount; ++index) {
    EXPECT_EQ(LanguageOfIndex(index), static_cast<Language>(index));
    EXPECT_EQ(LanguageOfCode(kLanguageList[index].code), static_cast<Language>(index));
  }
  // The first index past the end and far larger ones fall back to Czech, so a stored number that
  // names no language still gives a usable one.
  for (std::uint32_t index : {kLanguageCount, 1000u, 0xFFFFFFFFu}) {
    EXPECT_EQ(LanguageOfIndex(index), kCzech) << index;
  }
  // An unknown code gives an empty result instead of the Czech fallback that an index gets. The
  // match is exact: capitals and a trailing space are refused.
  for (std::string_view code : {"", "CS", "xx", "en "}) {
    EXPECT_FALSE(LanguageOfCode(code)) << code;
  }
}

// Older programs read the record's language and know only the first three; every other
// language keeps one of those, and its own place in the list is kept elsewhere.
TEST(Languages, EachKeepsALanguageTheRecordKnowsAndHasItsOwnCodeAndButton) {
  for (std::size_t a = 0; a < kLanguageCount; ++a) {
    EXPECT_LT(kLanguageList[a].recordIndex, 3u) << kLanguageList[a].code;
    // The first three languages stand for themselves in the record; only later ones borrow an
    // index below 3.
    if (a < 3) {
      EXPECT_EQ(kLanguageList[a].recordIndex, a);
    }
    EXPECT_EQ(kLanguageList[a].button.size(), 2u) << kLanguageList[a].code;
    // Starting at a + 1 compares each pair once and keeps an entry from being compared with
    // itself.
    for (std::size_t b = a + 1; b < kLanguageCount; ++b) {
      EXPECT_NE(kLanguageList[a].code, kLanguageList[b].code);
      EXPECT_NE(kLanguageList[a].button, kLanguageList[b].button);
    }
  }
}

TEST(TextTable, HoldsWindows1250Bytes) {
  EXPECT_EQ(TextTable(txLabelL, kGerman), "Walzel\xE4nge  L =");
  // The literal is split after \xE8 because a hex escape takes in every hex digit that follows:
  // written together, the next "e" would become part of the escape. The other split literals here
  // have the same reason.
  EXPECT_EQ(TextTable(txLabelS, kCzech),
            "\x8A\xED\xF8ka kotou\xE8"
            "e  S =");
  EXPECT_EQ(TextTable(txLabelV, kGerman),
            "\xDC"
            "berh\xF6hung  h =");
  EXPECT_EQ(TextTable(txRepColumns, kCzech),
            "Vzd.     zadan\xE1               m\xEC\xF8"
            "en\xE1");
  EXPECT_EQ(TextTable(txRepColumns, kEnglish), "Distance entered             measured");
  EXPECT_EQ(TextTable(txRepL, kCzech), "   D\xE9lka v\xE1lce          ");
  EXPECT_EQ(TextTable(txCalculating, kCzech),
            "Prob\xEDh\xE1 v\xFDpo\xE8"
            "et...");
}

TEST(UnitTable, NamesBothUnitSystems) {
  EXPECT_EQ(UnitTable(unBase, 0), "m");
  EXPECT_EQ(UnitTable(unSmall, 0), "mm");
  EXPECT_EQ(UnitTable(unLarge, 0), "km");
  // In system 1 the base and the small unit are both the inch, unlike the metre and millimetre of
  // system 0.
  EXPECT_EQ(UnitTable(unBase, 1), "inch");
  EXPECT_EQ(UnitTable(unSmall, 1), "inch");
  EXPECT_EQ(UnitTable(unLarge, 1), "mil");
}

// The protocol's labels are 24 characters wide in every language, so that its values
// line up: the header's five, then the shape's, the summary's and the roll's.
TEST(TextTable, ProtocolLabelsAreTwentyFourWideInEveryLanguage) {
  for (TextId row : {txRepL,
                     txRepV,
                     txRepR,
                     txRepRK,
                     txRepM,
                     txRepAngle,
                     txRepCoefficient,
                     txRepTable,
                     txRepRollId,
                     txRepDiameterBefore,
                     txRepDiameterAfter,
                     txRepStockRemoved,
                     txRepGrinder,
                     txRepOperator,
                     txRepTolerance,
                     txRepLargestDeviation,
                     txRepCrown,
                     txRepTaper,
                     txRepFitResidual,
                     txRepVerdict,
                     txRepShare,
                     txRepNextCrown,
                     txRepNextShare,
                     txRepNextTaper}) {
    for (const Language language : kLanguages) {
      EXPECT_EQ(TextTable(row, language).size(), 24u)
          << TextIdName(row) << " in " << kLanguageList[language].code;
    }
  }
}

TEST(TextTable, RefusesARowOrColumnOutsideTheTable) {
  EXPECT_THROW(TextTable(kTextCount, kCzech), std::out_of_range);
  // A negative row must be refused too, so a check against the upper bound alone is not enough.
  EXPECT_THROW(TextTable(static_cast<TextId>(-1), kCzech), std::out_of_range);
  EXPECT_THROW(TextTable(txDone, static_cast<Language>(kLanguageCount)), std::out_of_range);
  EXPECT_THROW(UnitTable(kUnitCount, 0), std::out_of_range);
  EXPECT_THROW(UnitTable(unBase, kUnitSystemCount), std::out_of_range);
  EXPECT_THROW(UnitTable(unBase, -1), std::out_of_range);
  // The same row with a valid column still answers, which shows that the throw for txDone above
  // came from the column.
  EXPECT_EQ(TextTable(txDone, kGerman), "Erledigt!");
}

// The code page table is checked against the system's own converter: the C library's
// iconv, or Windows' code page 1250.
std::string SystemCp1250ToUtf8(char byte) {
#ifdef _WIN32
  wchar_t wide[2] = {};
  const int n = MultiByteToWideChar(1250, MB_ERR_INVALID_CHARS, &byte, 1, wide, 2);
  char out[8] = {};
  const int m = WideCharToMultiByte(CP_UTF8, 0, wide, n, out, sizeof out, nullptr, nullptr);
  // Either call returns 0 when it fails. The text "(refused)" cannot equal one decoded character,
  // so a failure here shows up as a mismatch in the test.
  return n > 0 && m > 0 ? std::string(out, static_cast<std::size_t>(m)) : "(refused)";
#else
  iconv_t cd = iconv_open("UTF-8", "CP1250");
  if (cd == reinterpret_cast<iconv_t>(-1)) return "(no converter)";
  char out[8] = {};
  char* inp = &byte;
  char* outp = out;
  std::size_t inLeft = 1, outLeft = sizeof out;
  // iconv moves outp forward and lowers outLeft as it writes, so the length of the result is
  // sizeof out - outLeft. For byte E8 it writes C4 8D, leaving 6 of 8, hence 2 bytes.
  const bool done = iconv(cd, &inp, &inLeft, &outp, &outLeft) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  return done ? std::string(out, sizeof out - outLeft) : "(refused)";
#endif
}

TEST(Cp1250, DecodesEveryByteAsTheSystemConverterDoes) {
  // Control characters below 0x20 are not compared. From 0x80 up, the byte's entry in kCp1250High
  // is at b - 0x80, and a 0 there marks a byte the code page leaves undefined.
  for (int b = 0x20; b <= 0xFF; ++b) {
    // glibc leaves the undefined bytes undefined; they are checked by the round trip.
    if (b >= 0x80 && kCp1250High[static_cast<std::size_t>(b - 0x80)] == 0) continue;
    const char byte = static_cast<char>(b);
    EXPECT_EQ(Cp1250ToUtf8(std::string(1, byte)), SystemCp1250ToUtf8(byte)) << "byte " << b;
  }
}

TEST(Cp1250, RoundTripsTheTablesAndMarksWhatItCannotEncode) {
  for (int row = 0; row < kTextCount; ++row) {
    for (const Language language : kLanguages) {
      const std::string_view text = TextTable(static_cast<TextId>(row), language);
      EXPECT_EQ(Utf8ToCp1250(Cp1250ToUtf8(text)), text);
    }
  }
  // A character without a byte becomes one question mark, however many UTF-8 bytes it had: the
  // three of the CJK character give a single "?".
  EXPECT_EQ(Utf8ToCp1250("1\xE2\x82\xAC 2\xE6\x97\xA5"), "1\x80 2?");  // euro kept, CJK not
  // The stray FF and the lead byte C3 with nothing after it become one "?" each, and the "b"
  // between them is kept.
  EXPECT_EQ(Utf8ToCp1250("a\xFF"
                         "b\xC3"),
            "a?b?");  // broken UTF-8
}

// Every code point up to the highest the code page holds and beyond: the exact encoding
// keeps those with a byte and refuses the others, as the search over the code page does.
TEST(Cp1250, TheExactEncodingKeepsEveryCodePointWithAByteAndNoOther) {
  for (char32_t cp = 1; cp < 0x2200; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;  // no UTF-8 for these
    std::string utf8;
    if (cp < 0x80) {
      utf8 += static_cast<char>(cp);
    } else if (cp < 0x800) {
      // Builds the UTF-8 by hand so that the input does not depend on the code under test. U+010D
      // gives C0 | 4 = C4 and 80 | 0D = 8D.
      utf8 += static_cast<char>(0xC0 | (cp >> 6));
      utf8 += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      utf8 += static_cast<char>(0xE0 | (cp >> 12));
      utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (cp & 0x3F));
    }
    // Negative when the code page has no byte for the code point, otherwise the byte's value.
    const int expected = Cp1250ByteFor(cp);
    const std::optional<std::string> encoded = Utf8ToCp1250Exact(utf8);
    if (expected < 0) {
      EXPECT_FALSE(encoded) << std::hex << static_cast<std::uint32_t>(cp);
    } else {
      EXPECT_EQ(encoded, std::string(1, static_cast<char>(expected)))
          << std::hex << static_cast<std::uint32_t>(cp);
    }
  }
}

// Paths are stored in Windows-1250 and must survive a load and a save byte for byte,
// including the five bytes the code page leaves undefined.
TEST(Cp1250, EveryByteRoundTripsExactly) {
  std::string all;
  // Starts at 1, so the NUL byte is left out of the round trip.
  for (int b = 1; b <= 0xFF; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp1250Exact(Cp1250ToUtf8(all)), all);
  // An undefined byte decodes to the code point of the same number, which in this range is C2
  // followed by the byte itself: 81 becomes C2 81. That keeps the way back unambiguous.
  for (char undefined : {'\x81', '\x83', '\x88', '\x90', '\x98'}) {
    const auto b = static_cast<unsigned char>(undefined);
    const std::string utf8 = Cp1250ToUtf8(std::string(1, undefined));
    EXPECT_EQ(utf8, std::string({static_cast<char>(0xC2), undefined})) << int{b};
  }
  EXPECT_EQ(Cp1250ToUtf8("\xE8\xF8.txt"), "\xC4\x8D\xC5\x99.txt");  // čř.txt
}

// An empty cp1250 means the text must be refused, which differs from an empty string, the correct
// result for empty input.
struct ExactCase {
  const char* name;
  std::string utf8;
  std::optional<std::string> cp1250;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of the struct's raw
// bytes.
void PrintTo(const ExactCase& c, std::ostream* os) {
  *os << c.name;
}

class Utf8ToCp1250ExactTest : public ::testing::TestWithParam<ExactCase> {};

TEST_P(Utf8ToCp1250ExactTest, KeepsEveryCharacterOrRefuses) {
  EXPECT_EQ(Utf8ToCp1250Exact(GetParam().utf8), GetParam().cp1250);
}

// The overlong cases spell a character in more bytes than it needs: C0 8D would decode to 0D and
// E0 80 AF to 2F, a slash, so a lenient decoder would let them through. C2 80 is valid UTF-8 for
// U+0080, but byte 80 belongs to the euro, so it has to be refused. The names become test names
// and must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8ToCp1250ExactTest,
    ::testing::Values(ExactCase{"Czech", "/data/\xC4\x8D\xC5\x99.txt", "/data/\xE8\xF8.txt"},
                      ExactCase{"Euro", "\xE2\x82\xAC", "\x80"},
                      ExactCase{"Cjk", "a\xE6\xBC\xA2\xE5\xAD\x97", std::nullopt},
                      ExactCase{"Emoji", "\xF0\x9F\x98\x80.txt", std::nullopt},
                      ExactCase{"BrokenUtf8", "a\xC3", std::nullopt},
                      ExactCase{"OverlongCarriageReturn", "a\xC0\x8D", std::nullopt},
                      ExactCase{"OverlongSlash", "\xE0\x80\xAF", std::nullopt},
                      ExactCase{"Surrogate", "\xED\xA0\x80", std::nullopt},
                      ExactCase{"C1WithoutAByte", "\xC2\x80", std::nullopt},
                      ExactCase{"Empty", "", ""}),
    [](const auto& info) { return info.param.name; });

// Every platform writes and reads the digits glibc does: a reference table of formats,
// values and texts, made by tests/fixtures/make_classic_numbers.py.
double FromBits(const std::string& hex) {
  // The fixture stores doubles as the hex of their 64 bits, so no decimal conversion can disturb
  // the value; memcpy carries the bits over unchanged.
  const std::uint64_t bits = std::stoull(hex, nullptr, 16);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

TEST(ClassicNumbers, MatchTheReferenceTableDigitForDigit) {
  std::ifstream table(std::string(BRIMTAL_FIXTURES) + "/classic_numbers.txt");
  ASSERT_TRUE(table) << "classic_numbers.txt";
  std::string line;
  int checked = 0;
  while (std::getline(table, line)) {
    // A line has three fields split by tabs: either "scan", the text to read and the expected
    // bits, or a format, the value's bits and the expected text.
    const auto tab1 = line.find('\t');
    const auto tab2 = line.find('\t', tab1 + 1);
    const std::string first = line.substr(0, tab1);
    const std::string second = line.substr(tab1 + 1, tab2 - tab1 - 1);
    const std::string third = line.substr(tab2 + 1);
    if (first == "scan") {
      const double read = ScanDoubleClassic(second.c_str());
      const double expected = FromBits(third);
      // Compares bits, not values, so 0.0 and -0.0 count as different and a NaN can match itself.
      EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0)
          << "scanning \"" << second << "\" gave " << read;
    } else {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
      EXPECT_EQ(FormatClassic(first.c_str(), FromBits(second)), third) << first << " " << second;
#pragma GCC diagnostic pop
    }
    ++checked;
  }
  // A truncated or empty fixture would otherwise pass without checking anything.
  EXPECT_GT(checked, 3000);
}

class ClassicLocaleTest : public ::testing::TestWithParam<const char*> {
 protected:
  // setlocale returns null and changes nothing when the system lacks the locale, so the test is
  // skipped instead of passing under the wrong one.
  void SetUp() override {
    if (std::setlocale(LC_ALL, GetParam()) == nullptr) GTEST_SKIP() << GetParam() << " missing";
  }
  // The locale belongs to the whole process, so it is put back for the tests that run later.
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_P(ClassicLocaleTest, WritesAndReadsAFullStopWhateverTheProcessLocale) {
  EXPECT_EQ(FormatClassic("%5.3lf", 2.1125), "2.112");
  // Both values are exact ties in binary and go to the even neighbour: 12.5 to 12 and 37.5 to 38.
  EXPECT_EQ(FormatClassic("%6.0lf|%6.0lf", 12.5, 37.5), "    12|    38");
  // Reading skips leading spaces and stops at the first character that cannot continue the number;
  // a text with no number, as in the last check, gives 0.
  EXPECT_EQ(ScanDoubleClassic("  1.5e1xyz"), 15.0);
  EXPECT_EQ(ScanDoubleClassic("0x1p-2"), 0.25);
  EXPECT_EQ(ScanDoubleClassic("abc"), 0.0);
}

#ifdef _WIN32
INSTANTIATE_TEST_SUITE_P(Locales, ClassicLocaleTest,
                         ::testing::Values("C", "Czech_Czechia.1250", "German_Germany.1252"));
#else
// The Czech and German locales write a decimal comma, which would show if the process locale
// leaked into the conversions. Their names differ between platforms, hence the two lists.
INSTANTIATE_TEST_SUITE_P(Locales, ClassicLocaleTest,
                         ::testing::Values("C", "cs_CZ.UTF-8", "de_DE.UTF-8"));
#endif

}  // namespace
}  // namespace brimtal
