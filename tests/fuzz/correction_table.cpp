// Readings and settings from any bytes, each within the range its field accepts (L 0.1 to
// 10 m, S 1 to 1000 mm, M above 0, gain 0 to 2, clamp 0.001 to 1 mm, readings within 10 mm
// of their targets or any bits at all): no crash; a correction is refused or lies within
// [0, clamp] with its least value 0; its table has the stations asked for, from end to end,
// no NaN and nothing outside [0, clamp] in its unit.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "correction/correction_table.h"
#include "fuzz_check.h"
#include "geometry/crown_shape.h"

namespace {

class Bytes {
 public:
  Bytes(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return size_ == 0; }
  unsigned Byte() {
    if (size_ == 0) return 0;
    --size_;
    return *data_++;
  }
  // A share from 0 to 1 in 65536 steps.
  double Share() { return (Byte() * 256 + Byte()) / 65535.0; }
  double Within(double least, double most) { return least + (most - least) * Share(); }
  double AnyBits() {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = bits << 8 | Byte();
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

 private:
  const unsigned char* data_;
  std::size_t size_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace brimtal;
  Bytes bytes(data, size);
  const double valL = bytes.Within(0.1, 10);
  const double halfLength = valL * 500;
  const double wheel = bytes.Within(1, 1000);
  const double valM = bytes.Within(0.001, 1) * halfLength;
  const double crown = bytes.Within(0.001, 1);
  CorrectionSettings settings;
  settings.gain = bytes.Within(0, 2);
  settings.clampMm = bytes.Within(0.001, 1);
  TableLayout layout;
  const unsigned kinds = bytes.Byte();
  layout.unit = kinds & 1 ? TableUnit::kMicrometre : TableUnit::kMillimetre;
  layout.origin = kinds & 2 ? TableOrigin::kLeftEnd : TableOrigin::kMiddle;
  layout.measure = kinds & 4 ? TableMeasure::kDiameter : TableMeasure::kRadius;
  layout.resolution = {static_cast<std::int64_t>(bytes.Byte() % 10 + 1),
                       static_cast<int>(bytes.Byte() % (kMostDecimals + 1))};
  layout.pointLimit = static_cast<std::size_t>(bytes.Within(kFewestStations, kMostStations));
  const auto count = static_cast<std::size_t>(bytes.Within(0, kMostStations + 10));

  const ShapeProfile profile(CrownShape{}, valL, crown);
  const std::vector<MeasuringPoint> points = MeasuringPoints(profile, valL, valM);
  std::vector<PointReadings> readings(points.size());
  for (std::size_t i = 0; i < points.size() && !bytes.empty(); ++i) {
    const unsigned flags = bytes.Byte();
    for (const Side side : {Side::kLeft, Side::kRight}) {
      const unsigned shift = side == Side::kLeft ? 0 : 2;
      if (!(flags >> shift & 1)) continue;
      readings[i].at(side) =
          flags >> shift & 2 ? bytes.AnyBits() : TargetAt(points[i], side) + bytes.Within(-10, 10);
    }
  }

  const Correction correction = MakeCorrection(points, readings, halfLength, wheel, settings);
  const CorrectionTable table = TabulateCorrection(correction, layout, count);
  if (!correction.ok()) {
    FUZZ_CHECK(correction.profile.values.empty() && table.size() == 0);
    return 0;
  }
  double least = INFINITY;
  for (const double value : correction.profile.values) {
    FUZZ_CHECK(value >= 0 && value <= settings.clampMm);
    least = std::fmin(least, value);
  }
  FUZZ_CHECK(least == 0);
  FUZZ_CHECK(std::isfinite(correction.extraStock));

  const std::size_t limit = layout.pointLimit;
  FUZZ_CHECK(table.size() == (count < 2 ? 2 : count > limit ? limit : count));
  FUZZ_CHECK(table.steps.size() == table.size());
  const double start = layout.origin == TableOrigin::kMiddle ? -halfLength : 0.0;
  FUZZ_CHECK(table.z.front() == start && table.z.back() == start + 2 * halfLength);
  const double clamp = InLayoutUnit(settings.clampMm, layout);
  for (std::size_t i = 0; i < table.size(); ++i) {
    FUZZ_CHECK(i == 0 || table.z[i] > table.z[i - 1]);
    FUZZ_CHECK(table.steps[i] >= 0 && table.steps[i] <= ClampSteps(settings.clampMm, layout));
    const double value = table.Value(i);
    FUZZ_CHECK(std::isfinite(value) && value >= 0 && value <= clamp * (1 + 1e-9));
  }
  return 0;
}
