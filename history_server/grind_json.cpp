/*
 * Writes the JSON by appending to one string. GrindJson walks the column table and lets each
 * column's kind pick the helper that writes its value; ReadingsJson does the same work for a list
 * with fixed keys. The helpers write a complete value, quotes included, while commas, colons and
 * brackets are left to the two callers.
 */
#include "grind_json.h"

#include <charconv>
#include <cmath>

namespace brimtal {
namespace {

void AppendString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char c : text) {
    // Where char is signed, a UTF-8 byte such as 0xC3 is negative: uncast, it would pass for a
    // control character and index kHex out of bounds.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;  // UTF-8 goes as it is
    }
  }
  out += '"';
}

// JSON has no infinity: those go as the text the server's float8 reads.
void AppendNumber(std::string& out, double value) {
  if (std::isnan(value)) {
    out += "\"NaN\"";
  } else if (std::isinf(value)) {
    out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
  } else {
    // The longest shortest-form double takes 24 characters, so to_chars cannot run out of room.
    char buffer[32];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
  }
}

void AppendBytes(std::string& out, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  // The backslash is doubled for JSON: bytes 01 AB go out as "\\x01ab", which a parser reads as
  // \x01ab.
  out += "\"\\\\x";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
  }
  out += '"';
}

}  // namespace

std::string GrindJson(const GrindRow& row) {
  std::string out = "{";
  for (std::size_t c = 0; c < kGrindColumnCount; ++c) {
    if (c > 0) out += ',';
    AppendString(out, kGrindColumns[c].name);
    out += ':';
    const ColumnValue& value = row[c];
    if (value.null) {
      out += "null";
      continue;
    }
    switch (kGrindColumns[c].kind) {
      case ColumnKind::kInteger:
        out += std::to_string(value.integer);
        break;
      case ColumnKind::kReal:
        AppendNumber(out, value.real);
        break;
      case ColumnKind::kText:
        AppendString(out, value.text);
        break;
      case ColumnKind::kBytes:
        AppendBytes(out, value.text);
        break;
    }
  }
  return out + "}";
}

std::string ReadingsJson(const std::vector<GrindReading>& readings) {
  std::string out = "[";
  for (const GrindReading& reading : readings) {
    // Size 1 means only "[" is there yet.
    if (out.size() > 1) out += ',';
    out += "{\"x\":";
    AppendNumber(out, reading.x);
    out += ",\"side\":" + std::to_string(SideCode(reading.side)) + ",\"value\":";
    AppendNumber(out, reading.value);
    out += '}';
  }
  return out + "]";
}

}  // namespace brimtal
