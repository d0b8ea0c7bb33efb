// The correction's loop on the model grinder: how many passes bring a roll to tolerance
// with Brimtal's table fed back each pass, and without, for each shape and each of the
// grinder's own errors. Prints "name value unit" lines for scripts/bench.

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "correction/format_catalog.h"
#include "model_grinder.h"

namespace brimtal::testing {
namespace {

constexpr int kMostPasses = 10;        // "never" is shown as one more
constexpr double kTolerance = 0.0012;  // mm: the residual's RMS a pass must reach

CrownShape Shaped(ShapeKind kind) {
  CrownShape shape;
  shape.kind = kind;
  shape.angle = 90;
  shape.coefficients = {0, 0, 2e-11, 0, 0};  // a CVC roll's cubic
  shape.table = {{0, 0}, {250, 0.01}, {500, 0.04}, {750, 0.09}, {1000, 0.16}};
  return shape;
}

}  // namespace
}  // namespace brimtal::testing

int main() {
  using namespace brimtal;
  using namespace brimtal::testing;
  const std::vector<CatalogFormat> formats = LoadTableFormats({BRIMTAL_CORRECTION_FORMATS});
  const TableFormat* csv = nullptr;
  for (const CatalogFormat& f : formats) {
    if (f.id == "csv") csv = &f.parse.format;
  }
  if (csv == nullptr) return 1;
  const struct {
    const char* name;
    ShapeKind kind;
  } shapes[] = {{"circle", ShapeKind::kCircle},
                {"cosine", ShapeKind::kCosine},
                {"polynomial", ShapeKind::kPolynomial},
                {"table", ShapeKind::kPointTable}};
  const double halfLength = 1000;
  const struct {
    const char* name;
    std::function<double(double)> error;
  } errors[] = {{"sag", [=](double x) { return 0.008 * (x / halfLength) * (x / halfLength); }},
                {"taper", [=](double x) { return 0.006 * x / halfLength; }},
                {"hump", [=](double x) {
                   const double width = 150, at = halfLength / 3;
                   return 0.010 * std::exp(-(x - at) * (x - at) / (2 * width * width));
                 }}};
  for (const auto& shape : shapes) {
    for (const auto& error : errors) {
      GrindCase grind;
      grind.shape = Shaped(shape.kind);
      grind.response = 0.9;
      grind.error = error.error;
      const CorrectionSettings settings{1.0, 0.05};
      const auto corrected = PassesToTolerance(grind, *csv, settings, kTolerance, kMostPasses);
      const std::vector<PassFigures> open =
          RunPasses(grind, *csv, settings, kMostPasses, /*corrected=*/false);
      int openPasses = kMostPasses + 1;
      for (std::size_t pass = 0; pass < open.size(); ++pass) {
        if (open[pass].residualRms <= kTolerance) {
          openPasses = static_cast<int>(pass);
          break;
        }
      }
      std::printf("correction_passes_%s_%s %d passes\n", shape.name, error.name,
                  corrected.value_or(kMostPasses + 1));
      std::printf("open_loop_passes_%s_%s %d passes\n", shape.name, error.name, openPasses);
    }
  }
  return 0;
}
