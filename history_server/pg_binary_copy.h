#pragma once
// PostgreSQL's binary COPY format, read as libpq hands it over: one message per row, the
// first led by the format's header, the last the trailer. A million rows come this way
// with no more than one row in memory at a time, where a statement's answer would hold
// them all.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brimtal {

// One value of a row: nullptr data for NULL.
struct PgField {
  const char* data = nullptr;
  std::size_t size = 0;
  bool null() const { return data == nullptr; }
  std::string_view bytes() const { return {data, size}; }
};

// The binary forms of the types read here (network byte order); false where the bytes
// are not one.
bool Float8Of(std::string_view bytes, double& out);
bool Int8Of(std::string_view bytes, std::int64_t& out);
bool BoolOf(std::string_view bytes, bool& out);

class PgBinaryCopyReader {
 public:
  // Reads one message and hands each whole row in it to row, as its fields. False, with
  // problem(), where the bytes break the format (a bad header, a row cut short, a value
  // longer than what is left, bytes after the trailer) or where row returned false.
  using Row = std::function<bool(const std::vector<PgField>& fields)>;
  bool Read(std::string_view message, const Row& row);
  // Whether the trailer has come: a COPY that ends without it was cut short.
  bool finished() const { return finished_; }
  const std::string& problem() const { return problem_; }

 private:
  bool Fail(std::string problem);

  bool headerRead_ = false;
  bool finished_ = false;
  std::vector<PgField> fields_;  // kept from row to row, so that no row allocates
  std::string problem_;
};

}  // namespace brimtal
