// The server's binary COPY as it comes off the wire, built here byte by byte: rows and
// NULLs read right, and every way the bytes can break the format refused, never misread.

#include "history_server/pg_binary_copy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace brimtal {
namespace {

// Writes the lowest size bytes of the value, highest first, and drops what lies above them:
// BigEndian(0xFFFE, 2) gives FF FE. Negative numbers are passed as their two's complement pattern.
std::string BigEndian(std::uint64_t value, int size) {
  std::string out;
  for (int i = size - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

std::string Header(std::uint32_t flags = 0, std::string extension = {}) {
  // The length 11 must be given because the signature ends in a zero byte, which a plain C string
  // would lose. With the flags and the extension's length, a header without extension is 11 + 4 +
  // 4 = 19 bytes.
  return std::string("PGCOPY\n\377\r\n\0", 11) + BigEndian(flags, 4) +
         BigEndian(extension.size(), 4) + extension;
}

// A row of values; nullptr stands for NULL.
std::string Row(const std::vector<const std::string*>& values) {
  std::string out = BigEndian(values.size(), 2);
  for (const std::string* v : values) {
    // NULL is the length -1 with no bytes after it, while an empty value is the length 0. The row
    // for "W-1" alone is 2 + 4 + 3 = 9 bytes.
    out += v == nullptr ? BigEndian(0xFFFFFFFF, 4) : BigEndian(v->size(), 4) + *v;
  }
  return out;
}

// The trailer stands where a row's count would, with the value -1.
const std::string kTrailer = BigEndian(0xFFFF, 2);

struct Read {
  bool ok = true;
  std::vector<std::vector<std::string>> rows;  // "NULL" for NULL
  bool finished = false;
  std::string problem;
};

// Feeds the messages in order to one reader, which keeps its state between them, and stops at the
// first one refused so that a later message cannot overwrite ok. Rows handed over before the
// refusal stay in the result.
Read ReadAll(const std::vector<std::string>& messages) {
  PgBinaryCopyReader reader;
  Read read;
  for (const std::string& m : messages) {
    read.ok = reader.Read(m, [&](const std::vector<PgField>& fields) {
      std::vector<std::string> row;
      for (const PgField& f : fields) row.push_back(f.null() ? "NULL" : std::string(f.bytes()));
      read.rows.push_back(row);
      return true;
    });
    if (!read.ok) break;
  }
  read.finished = reader.finished();
  read.problem = reader.problem();
  return read;
}

TEST(PgBinaryCopy, RowsAreReadAsTheServerSendsThemHeaderFirstTrailerLast) {
  const std::string a = "W-1", empty, eight = BigEndian(42, 8);
  // The header shares a message with the first row, while the second row and the trailer come
  // alone, so the reader has to remember that the header is behind it.
  const Read read =
      ReadAll({Header() + Row({&a, nullptr, &empty}), Row({&eight, &a, nullptr}), kTrailer});
  ASSERT_TRUE(read.ok) << read.problem;
  EXPECT_TRUE(read.finished);
  ASSERT_EQ(read.rows.size(), 2u);
  // An empty value is not NULL.
  EXPECT_EQ(read.rows[0], (std::vector<std::string>{"W-1", "NULL", ""}));
  EXPECT_EQ(read.rows[1][0], eight);
  // No rows at all: the header comes with the trailer. A header may carry an extension.
  const Read none = ReadAll({Header(0, "skip") + kTrailer});
  EXPECT_TRUE(none.ok && none.finished && none.rows.empty()) << none.problem;
  // The flags' low half is what a reader may ignore.
  EXPECT_TRUE(ReadAll({Header(0x0000FFFF) + kTrailer}).ok);
  // Cut short after the rows: read, but not finished.
  const Read cut = ReadAll({Header() + Row({&a})});
  // A successful Read does not mean the data is complete: a caller must also ask finished(), or it
  // would take a broken-off copy for a whole one.
  EXPECT_TRUE(cut.ok);
  EXPECT_FALSE(cut.finished);
}

TEST(PgBinaryCopy, BytesThatBreakTheFormatAreRefused) {
  const std::string a = "W-1";
  const std::string row = Row({&a});
  struct Case {
    const char* what;
    std::vector<std::string> messages;
  };
  // The cuts fall inside a field. 15 bytes of header are the signature and the flags without the
  // extension's length; 4 bytes of the row are its count and half of the value's length. The
  // oversized value claims 0x7FFFFFFF bytes with a single one behind it, so its length must be
  // checked against what is left in the message.
  const Case cases[] = {
      {"no header", {row, kTrailer}},
      {"a wrong signature", {"PGCOPY\n\377\r\n\1" + Header().substr(11) + kTrailer}},
      {"a header cut short", {Header().substr(0, 15)}},
      {"an extension longer than the message", {Header().substr(0, 15) + BigEndian(100, 4)}},
      {"a flag a reader must know", {Header(0x00010000) + kTrailer}},
      {"a row's count cut short", {Header() + row.substr(0, 1)}},
      {"a value's length cut short", {Header() + row.substr(0, 4)}},
      {"a value cut short", {Header() + row.substr(0, row.size() - 1)}},
      {"a value longer than its row",
       {Header() + BigEndian(1, 2) + BigEndian(0x7FFFFFFF, 4) + "x"}},
      {"a negative length other than NULL",
       {Header() + BigEndian(1, 2) + BigEndian(0xFFFFFFFE, 4)}},
      {"a negative count other than the trailer", {Header() + BigEndian(0xFFFE, 2)}},
      {"bytes after the trailer", {Header() + kTrailer + row}},
      {"a message after the trailer", {Header() + kTrailer, row}},
  };
  for (const Case& c : cases) {
    const Read read = ReadAll(c.messages);
    EXPECT_FALSE(read.ok) << c.what;
    // A refusal has to come with a reason.
    EXPECT_FALSE(read.problem.empty()) << c.what;
  }
}

TEST(PgBinaryCopy, ARowTheCallerRefusesStopsTheRead) {
  PgBinaryCopyReader reader;
  const std::string a = "x";
  int seen = 0;
  // Two rows arrive in one message. Returning false for the first must keep the second from being
  // handed over, and the read then counts as failed, with a problem to report.
  EXPECT_FALSE(reader.Read(Header() + Row({&a}) + Row({&a}), [&](const std::vector<PgField>&) {
    ++seen;
    return false;
  }));
  EXPECT_EQ(seen, 1);
  EXPECT_FALSE(reader.problem().empty());
}

TEST(PgBinaryCopy, ValuesAreReadInTheirBinaryFormsOrRefused) {
  double d = 0.0;
  // This pattern is the double nearest to 0.1, so the comparison can be exact.
  ASSERT_TRUE(Float8Of(BigEndian(0x3FB999999999999AULL, 8), d));
  EXPECT_EQ(d, 0.1);
  ASSERT_TRUE(Float8Of(BigEndian(0x8000000000000000ULL, 8), d));
  // Minus zero compares equal to zero, so only the sign bit shows that it came through.
  EXPECT_TRUE(d == 0.0 && std::signbit(d));
  ASSERT_TRUE(Float8Of(BigEndian(0x7FF0000000000000ULL, 8), d));
  EXPECT_TRUE(std::isinf(d));
  // The length must fit the type exactly: four bytes are no double, as seven below are no 64-bit
  // integer.
  EXPECT_FALSE(Float8Of(BigEndian(1, 4), d));
  std::int64_t i = 0;
  ASSERT_TRUE(Int8Of(BigEndian(static_cast<std::uint64_t>(-1700000000LL), 8), i));
  EXPECT_EQ(i, -1700000000LL);
  ASSERT_TRUE(Int8Of(BigEndian(0x7FFFFFFFFFFFFFFFULL, 8), i));
  EXPECT_EQ(i, INT64_MAX);
  EXPECT_FALSE(Int8Of(BigEndian(1, 7), i));
  bool b = false;
  ASSERT_TRUE(BoolOf(std::string(1, '\1'), b));
  EXPECT_TRUE(b);
  ASSERT_TRUE(BoolOf(std::string(1, '\0'), b));
  EXPECT_FALSE(b);
  // Only the bytes 0 and 1 are a boolean, and only when exactly one byte is there.
  EXPECT_FALSE(BoolOf(std::string(1, '\2'), b));
  EXPECT_FALSE(BoolOf("", b));
}

}  // namespace
}  // namespace brimtal
