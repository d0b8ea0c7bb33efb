/*
 * Decodes PostgreSQL's binary COPY stream message by message. The reader checks the header once,
 * then walks each message with a bounds-checked cursor, cutting rows into fields and passing them
 * to a callback. The fields are views into the message, not copies, and the small decoders turn
 * their bytes into numbers and booleans. The reader carries the header and trailer state from one
 * message to the next, so messages must come in order to the same object.
 */
#include "pg_binary_copy.h"

#include <cstring>
#include <limits>

namespace brimtal {
namespace {

// "PGCOPY\n\377\r\n\0": a file or stream in the format starts with it.
constexpr std::string_view kSignature("PGCOPY\n\377\r\n\0", 11);

// size must be at most 8; beyond that the first bytes would be shifted out.
std::uint64_t BigEndian(const char* bytes, std::size_t size) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < size; ++i)
    value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  return value;
}

// Reads from the front of what is left.
class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : rest_(bytes) {}
  bool empty() const { return rest_.empty(); }
  // When too little is left, neither out nor the cursor changes.
  bool Take(std::size_t size, std::string_view& out) {
    if (rest_.size() < size) return false;
    out = rest_.substr(0, size);
    rest_.remove_prefix(size);
    return true;
  }
  // Used here for widths 2 and 4. Bytes FF FF read as 65535; flipping the sign bit gives 32767,
  // and taking 32768 away gives -1.
  bool Int(std::size_t size, std::int64_t& out) {
    std::string_view bytes;
    if (!Take(size, bytes)) return false;
    const std::uint64_t raw = BigEndian(bytes.data(), size);
    // Two's complement of the width read.
    const std::uint64_t sign = std::uint64_t{1} << (8 * size - 1);
    out = static_cast<std::int64_t>(raw ^ sign) - static_cast<std::int64_t>(sign);
    return true;
  }

 private:
  std::string_view rest_;
};

}  // namespace

bool Float8Of(std::string_view bytes, double& out) {
  if (bytes.size() != 8) return false;
  static_assert(sizeof(double) == 8 && std::numeric_limits<double>::is_iec559);
  // The bits are put together in host order first, so the copy below works whatever the machine's
  // byte order.
  const std::uint64_t bits = BigEndian(bytes.data(), 8);
  std::memcpy(&out, &bits, sizeof out);
  return true;
}

bool Int8Of(std::string_view bytes, std::int64_t& out) {
  if (bytes.size() != 8) return false;
  out = static_cast<std::int64_t>(BigEndian(bytes.data(), 8));
  return true;
}

bool BoolOf(std::string_view bytes, bool& out) {
  // Other byte values are refused rather than read as true.
  if (bytes.size() != 1 || static_cast<unsigned char>(bytes[0]) > 1) return false;
  out = bytes[0] == 1;
  return true;
}

// Returns false so that a check can record its reason and leave Read in one statement.
bool PgBinaryCopyReader::Fail(std::string problem) {
  problem_ = std::move(problem);
  return false;
}

// The fields given to row point into message and sit in a vector reused for the next row, so row
// must copy what it wants to keep.
bool PgBinaryCopyReader::Read(std::string_view message, const Row& row) {
  Cursor cursor(message);
  if (!headerRead_) {
    std::string_view signature;
    std::int64_t flags = 0, extension = 0;
    std::string_view skipped;
    // The header must arrive whole in one message. The extension's length is checked for a
    // negative value before the cast, which would turn it into a huge size.
    if (!cursor.Take(kSignature.size(), signature) || signature != kSignature ||
        !cursor.Int(4, flags) || !cursor.Int(4, extension) || extension < 0 ||
        !cursor.Take(static_cast<std::size_t>(extension), skipped)) {
      return Fail("the server's rows do not start as binary COPY does");
    }
    // Bit 16 says each row carries its OID; the other high bits are ones a reader must
    // understand, and none is known.
    if ((flags & 0xFFFF0000) != 0) return Fail("the server's rows carry flags not known here");
    // Rows may follow the header in the same message, so reading goes on below.
    headerRead_ = true;
  }
  while (!cursor.empty()) {
    if (finished_) return Fail("bytes after the end of the server's rows");
    std::int64_t count = 0;
    if (!cursor.Int(2, count)) return Fail("a row cut short");
    if (count == -1) {
      // Going round again instead of returning lets the check above catch bytes left after the
      // trailer.
      finished_ = true;
      continue;
    }
    if (count < 0) return Fail("a row with a negative number of values");
    fields_.resize(static_cast<std::size_t>(count));
    for (PgField& field : fields_) {
      std::int64_t size = 0;
      if (!cursor.Int(4, size)) return Fail("a row cut short");
      if (size == -1) {
        // Reset explicitly, because the vector still holds the previous row's pointers.
        field = {};
        continue;
      }
      std::string_view bytes;
      if (size < 0 || !cursor.Take(static_cast<std::size_t>(size), bytes)) {
        return Fail("a value longer than its row");
      }
      // A value of no bytes is not NULL: point at the row, not at nothing.
      field = {bytes.data() != nullptr ? bytes.data() : message.data(), bytes.size()};
    }
    if (!row(fields_)) return Fail("a row the reader refused");
  }
  return true;
}

}  // namespace brimtal
