#include "smoothing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace brimtal {

SmoothingFilter SmoothingFor(double wheelWidth) {
  SmoothingFilter filter;
  filter.wheelWidth = wheelWidth;
  filter.sigma = wheelWidth / 2;
  filter.halfPassWavelength = std::numbers::pi * filter.sigma * std::sqrt(2 / std::numbers::ln2);
  return filter;
}

double GridProfile::At(double x) const {
  if (values.empty()) return 0.0;
  const double position = (x - start) / step;
  if (!(position > 0)) return values.front();
  const double last = static_cast<double>(values.size() - 1);
  if (!(position < last)) return values.back();
  const auto below = static_cast<std::size_t>(position);
  const double share = position - static_cast<double>(below);
  if (share == 0) return values[below];
  return values[below] + share * (values[below + 1] - values[below]);
}

std::size_t GridSamples(double halfLength, double wheelWidth) {
  const double wanted = std::ceil(2 * halfLength / (wheelWidth / 10)) + 1;
  if (!(wanted < static_cast<double>(kMostGridSamples))) return kMostGridSamples;
  return std::max(kFewestGridSamples, static_cast<std::size_t>(wanted));
}

namespace {

// The sample a kernel tap at index i reads: the grid mirrored about its ends, as often as
// a kernel wider than the roll needs.
std::size_t Mirrored(std::ptrdiff_t i, std::size_t count) {
  const auto period = static_cast<std::ptrdiff_t>(2 * (count - 1));
  std::ptrdiff_t folded = i % period;
  if (folded < 0) folded += period;
  const auto last = static_cast<std::ptrdiff_t>(count - 1);
  return static_cast<std::size_t>(folded <= last ? folded : period - folded);
}

}  // namespace

GridProfile Smooth(const ResidualProfile& residual, double wheelWidth) {
  GridProfile smoothed;
  if (!residual.ok() || !std::isfinite(wheelWidth) || !(wheelWidth > 0)) return smoothed;
  const double halfLength = residual.halfLength;
  const std::size_t count = GridSamples(halfLength, wheelWidth);
  smoothed.start = -halfLength;
  smoothed.step = 2 * halfLength / static_cast<double>(count - 1);
  std::vector<double> sampled(count);
  for (std::size_t i = 0; i < count; ++i) {
    // The last sample is +H itself, not -H plus the steps' rounding.
    const double x =
        i + 1 == count ? halfLength : -halfLength + static_cast<double>(i) * smoothed.step;
    sampled[i] = residual.At(x);
  }

  const double sigmaSteps = SmoothingFor(wheelWidth).sigma / smoothed.step;
  // Past 4 sigma a weight is below 0.04 % of the middle one. A kernel wider than many
  // periods of the mirrored grid would only fold back onto itself: bounded there.
  const double reach = std::min(std::ceil(4 * sigmaSteps), 8.0 * static_cast<double>(count));
  const auto half = static_cast<std::ptrdiff_t>(reach);
  std::vector<double> weights(static_cast<std::size_t>(2 * half + 1));
  double total = 0.0;
  for (std::ptrdiff_t d = -half; d <= half; ++d) {
    const double steps = static_cast<double>(d) / sigmaSteps;
    const double weight = std::exp(-0.5 * steps * steps);
    weights[static_cast<std::size_t>(d + half)] = weight;
    total += weight;
  }
  for (double& weight : weights) weight /= total;

  smoothed.values.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    double sum = 0.0;
    for (std::ptrdiff_t d = -half; d <= half; ++d) {
      sum += weights[static_cast<std::size_t>(d + half)] *
             sampled[Mirrored(static_cast<std::ptrdiff_t>(i) + d, count)];
    }
    smoothed.values[i] = sum;
  }
  return smoothed;
}

}  // namespace brimtal
