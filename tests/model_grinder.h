#pragma once
// A model grinder for the correction's loop, for the tests and the benchmarks only: it
// grinds the target with an error of its own, adds the compensation tables it was given
// (read back from the written files, as its control reads them) scaled by how far its
// wheel follows them, and is gauged with noise that is the same on every platform.

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "correction/table_writing.h"
#include "correction_table_reader.h"
#include "geometry/crown_shape.h"

namespace brimtal::testing {

// Normal deviates from a seeded mt19937_64 by Box-Muller: the engine's numbers are the
// standard's own on every library, unlike std::normal_distribution's algorithm.
class GaugeNoise {
 public:
  GaugeNoise(std::uint64_t seed, double sigma) : engine_(seed), sigma_(sigma) {}

  double Next() {
    if (spare_) {
      const double value = *spare_;
      spare_.reset();
      return value;
    }
    // 53 random bits each; 1 - u keeps the logarithm away from 0.
    const double u = 1.0 - static_cast<double>(engine_() >> 11) * 0x1.0p-53;
    const double v = static_cast<double>(engine_() >> 11) * 0x1.0p-53;
    const double radius = sigma_ * std::sqrt(-2.0 * std::log(u));
    spare_ = radius * std::sin(2 * std::numbers::pi * v);
    return radius * std::cos(2 * std::numbers::pi * v);
  }

 private:
  std::mt19937_64 engine_;
  double sigma_;
  std::optional<double> spare_;
};

struct GrindCase {
  double valL = 2.0;          // m
  double wheelWidth = 50.0;   // S, mm
  double valM = 50.0;         // mm between measuring points
  double crownRise = 0.2;     // h, mm
  CrownShape shape{};         // the target's shape: the circle unless said
  double response = 1.0;      // the share of a table the grinder grinds
  double noiseSigma = 0.001;  // the gauge's scatter, mm
  std::uint64_t seed = 1;
  // The depth the grinder takes beyond the target at x mm, on the radius.
  std::function<double(double)> error = [](double) { return 0.0; };
};

// The depth a table read back by its format asks for at x mm from the middle, mm on the
// radius: linear between its stations, as the control applies it, nothing beyond them.
inline double TableDepth(const TableFormat& format, const ReadBackTable& table, double halfLength,
                         double x) {
  const double z = format.layout.origin == TableOrigin::kMiddle ? x : x + halfLength;
  const double perMm = InLayoutUnit(1.0, format.layout);
  for (std::size_t i = 0; i + 1 < table.z.size(); ++i) {
    if (z < table.z[i] || z > table.z[i + 1]) continue;
    const double share = (z - table.z[i]) / (table.z[i + 1] - table.z[i]);
    return (table.values[i] + share * (table.values[i + 1] - table.values[i])) / perMm;
  }
  return 0.0;
}

class ModelGrinder {
 public:
  explicit ModelGrinder(const GrindCase& grind)
      : grind_(grind),
        profile_(grind.shape, grind.valL, grind.crownRise),
        points_(MeasuringPoints(profile_, grind.valL, grind.valM)),
        noise_(grind.seed, grind.noiseSigma) {}

  const std::vector<MeasuringPoint>& points() const { return points_; }
  double halfLength() const { return profile_.halfLength(); }

  // What the next grind takes off at x, beyond the barrel's uniform stock.
  double Ground(double x) const {
    double depth = profile_.Depth(x) + grind_.error(x);
    for (const ReadBackTable& table : tables_) {
      depth += grind_.response * TableDepth(format_, table, halfLength(), x);
    }
    return depth;
  }

  // The gauge reads depth relative to the middle, as the shop's gauges do: a uniform depth,
  // such as a correction's lift, is not seen.
  std::vector<PointReadings> Measure() {
    const double middle = Ground(0);
    std::vector<PointReadings> readings;
    for (const MeasuringPoint& point : points_) {
      const double left = Ground(-point.x) - middle + noise_.Next();
      const double right = Ground(point.x) - middle + noise_.Next();
      readings.push_back({left, right});
    }
    return readings;
  }

  // The control takes a written table; false when it could not read it.
  bool Take(const TableFormat& format, const std::string& written) {
    const std::optional<ReadBackTable> table = ReadCorrectionTable(format, written);
    if (!table || table->values.empty()) return false;
    format_ = format;
    tables_.push_back(*table);
    return true;
  }

 private:
  GrindCase grind_;
  ShapeProfile profile_;
  std::vector<MeasuringPoint> points_;
  GaugeNoise noise_;
  TableFormat format_;
  std::vector<ReadBackTable> tables_;
};

struct PassFigures {
  double residualRms = 0.0;       // of the readings after the pass, mm
  double correctionSpread = 0.0;  // the RMS about its mean of the table made from them, mm
  double extraStock = 0.0;        // that table's lift, mm
};

// The root mean square about the mean of a table's values, in mm on the radius.
inline double Spread(const CorrectionTable& table) {
  double sum = 0.0, squares = 0.0;
  const double perMm = InLayoutUnit(1.0, table.layout);
  for (std::size_t i = 0; i < table.size(); ++i) sum += table.Value(i) / perMm;
  const double mean = sum / static_cast<double>(table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    const double d = table.Value(i) / perMm - mean;
    squares += d * d;
  }
  return std::sqrt(squares / static_cast<double>(table.size()));
}

// The first grind and then passes more, each after a correction from the readings of the
// one before (none when corrected is false); figures for every grind, the first one first.
// Empty when a correction was refused or its table could not be read.
inline std::vector<PassFigures> RunPasses(const GrindCase& grind, const TableFormat& format,
                                          const CorrectionSettings& settings, int passes,
                                          bool corrected = true) {
  ModelGrinder grinder(grind);
  std::vector<PassFigures> figures;
  for (int pass = 0; pass <= passes; ++pass) {
    const std::vector<PointReadings> readings = grinder.Measure();
    PassFigures figure;
    figure.residualRms = ResidualRms(grinder.points(), readings).value_or(NAN);
    const Correction correction = MakeCorrection(grinder.points(), readings, grinder.halfLength(),
                                                 grind.wheelWidth, settings);
    if (!correction.ok()) return {};
    const CorrectionTable table =
        TabulateCorrection(correction, format.layout, format.layout.pointLimit);
    figure.correctionSpread = Spread(table);
    figure.extraStock = correction.extraStock;
    figures.push_back(figure);
    if (corrected && !grinder.Take(format, WriteCorrectionTable(format, table, {}))) return {};
  }
  return figures;
}

// How many corrected passes bring the readings' RMS to tolerance mm; nothing within
// mostPasses.
inline std::optional<int> PassesToTolerance(const GrindCase& grind, const TableFormat& format,
                                            const CorrectionSettings& settings, double tolerance,
                                            int mostPasses) {
  const std::vector<PassFigures> figures = RunPasses(grind, format, settings, mostPasses);
  for (std::size_t pass = 0; pass < figures.size(); ++pass) {
    if (figures[pass].residualRms <= tolerance) return static_cast<int>(pass);
  }
  return std::nullopt;
}

}  // namespace brimtal::testing
