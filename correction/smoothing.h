#pragma once
// The residual as the wheel can grind it: nothing narrower than the wheel is fed back, and
// the gauge's scatter from one place to the next is not amplified into the next pass.
//
// The method, exactly: the residual is sampled on an equidistant grid from -H to +H, then
// convolved with a Gaussian of sigma = S/2 (S the wheel's width), its weights
// exp(-d*d / (2*sigma*sigma)) at the grid's steps out to 4 sigma (or 8 grid lengths, for a
// wheel many times the roll's length), divided by their sum.
// The ends are mirrored (the grid reflected about its first and last sample), so a residual
// held flat at an end stays flat. The filter passes a wave of wavelength w by
// exp(-2*pi*pi*sigma*sigma / (w*w)): half at w = pi*sigma*sqrt(2/ln 2) = 2.668 S, 0.7 % at
// w = S, 58 % at 3 S. A single feature passes by its own width: a Gaussian hump 3 S wide at
// half its height keeps 93 % of its height, a dent S/4 wide at its base under 10 %.

#include <cstddef>
#include <string_view>
#include <vector>

#include "residual_profile.h"

namespace brimtal {

// What a table's provenance and the README say of the smoothing.
struct SmoothingFilter {
  std::string_view method = "Gaussian low-pass, sigma = S/2, ends mirrored";
  double wheelWidth = 0.0;          // S, mm
  double sigma = 0.0;               // mm
  double halfPassWavelength = 0.0;  // mm: the wavelength passed at one half
};

SmoothingFilter SmoothingFor(double wheelWidth);

// Samples at start, start + step, ... (mm), count values.
struct GridProfile {
  double start = 0.0;
  double step = 0.0;
  std::vector<double> values;

  // Linear between the samples, held flat beyond them; 0 when empty.
  double At(double x) const;
};

// The grid's spacing: S/10, but no more than 20001 samples and no fewer than 201.
inline constexpr std::size_t kFewestGridSamples = 201;
inline constexpr std::size_t kMostGridSamples = 20001;
std::size_t GridSamples(double halfLength, double wheelWidth);

// The residual smoothed for a wheel S mm wide (finite, above 0). Empty when the residual
// was refused.
GridProfile Smooth(const ResidualProfile& residual, double wheelWidth);

}  // namespace brimtal
