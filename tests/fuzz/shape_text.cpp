// Any bytes as a shape's stored text (a name, a tab, its parameters), as brimtal.ini and
// the history keep it: no crash; a shape that is read passes its checks, and the text it
// is written as reads back to the same shape; every finite double is written in a form
// that reads back to itself, and no NaN or infinity is ever read as a number.
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "geometry/shape_text.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace brimtal;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t tab = bytes.find('\t');
  const std::string_view name = bytes.substr(0, tab);
  const std::string_view parameters = tab == std::string_view::npos ? "" : bytes.substr(tab + 1);

  if (const std::optional<CrownShape> shape = ParseShape(name, parameters)) {
    FUZZ_CHECK(CheckParameters(*shape).ok());
    FUZZ_CHECK(ShapeName(shape->kind) == name);
    const std::optional<CrownShape> again = ParseShape(name, ShapeParametersText(*shape));
    FUZZ_CHECK(again && *again == *shape);
  }

  if (const std::optional<double> number = StrictNumber(bytes)) {
    FUZZ_CHECK(std::isfinite(*number));
    FUZZ_CHECK(StrictNumber(ShortestNumber(*number)) == number);
  }

  // The first bytes as a double, any bits: NaN and infinities are never written as numbers
  // that read back.
  if (size >= sizeof(double)) {
    double value = 0;
    std::memcpy(&value, data, sizeof value);
    const std::string text = ShortestNumber(value);
    const std::optional<double> back = StrictNumber(text);
    if (std::isfinite(value)) {
      FUZZ_CHECK(back.has_value() && *back == value);
      FUZZ_CHECK(std::signbit(*back) == std::signbit(value));
      FUZZ_CHECK(text.size() <= 24);
    } else {
      FUZZ_CHECK(!back.has_value());
    }
  }
  return 0;
}
