/*
 * Turns measured values, or an index computed from them, into the figures that qualify a
 * capability study. The bounds on Cp rest on a chain: CpBounds inverts the chi-square distribution
 * through ChiSquareQuantile, which starts from NormalQuantile and refines against LowerGammaRatio.
 * No function keeps state between calls. AndersonDarling and PercentilesOf sort their own copy of
 * the values, while Quantile relies on its caller to have sorted them. Where values or spread are
 * missing, the functions that take values return an empty, zero or partial result.
 */
#include "capability_statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brimtal {
namespace {

constexpr double kSqrt2 = 1.4142135623730951;
constexpr double kPi = 3.141592653589793;

// The regularized lower incomplete gamma function P(a, x): a series below a + 1, a
// continued fraction above (as Numerical Recipes has them), to double precision.
double LowerGammaRatio(double a, double x) {
  if (x <= 0) return 0.0;
  // The factor x^a e^-x / Γ(a), shared by both branches, is built in logarithms because the power
  // and Γ(a) can each overflow at large a even where their quotient is ordinary.
  const double logFront = a * std::log(x) - x - std::lgamma(a);
  if (x < a + 1) {
    double term = 1.0 / a, sum = term;
    for (int n = 1; n < 1000 && std::fabs(term) > std::fabs(sum) * 1e-17; ++n) {
      term *= x / (a + n);
      sum += term;
    }
    return std::min(1.0, sum * std::exp(logFront));
  }
  constexpr double kTiny = 1e-300;
  // Lentz's method, with kTiny standing in for a zero that would be divided by. The fraction gives
  // the upper tail, hence the subtraction from 1. For a = 1, x = 3, h starts at 1/3, the first
  // round has an = 0 and delta = 1 and stops, the front is 3e^-3, and 1 - e^-3 = 0.950 is
  // returned.
  double b = x + 1 - a, c = 1 / kTiny, d = 1 / b, h = d;
  for (int i = 1; i < 1000; ++i) {
    const double an = -i * (i - a);
    b += 2;
    d = an * d + b;
    if (std::fabs(d) < kTiny) d = kTiny;
    c = b + an / c;
    if (std::fabs(c) < kTiny) c = kTiny;
    d = 1 / d;
    const double delta = d * c;
    h *= delta;
    if (std::fabs(delta - 1) < 1e-17) break;
  }
  return std::max(0.0, 1.0 - std::exp(logFront) * h);
}

}  // namespace

double NormalCdf(double z) {
  // With erfc a far lower tail keeps its digits; 1 + erf would lose them in cancellation.
  return 0.5 * std::erfc(-z / kSqrt2);
}

double NormalQuantile(double p) {
  // Acklam's rational approximation, then one step of Halley's method on erfc: to the
  // last few digits of a double.
  static constexpr double a[] = {-3.969683028665376e+01, 2.209460984245205e+02,
                                 -2.759285104469687e+02, 1.383577518672690e+02,
                                 -3.066479806614716e+01, 2.506628277459239e+00};
  static constexpr double b[] = {-5.447609879822406e+01, 1.615858368580409e+02,
                                 -1.556989798598866e+02, 6.680131188771972e+01,
                                 -1.328068155288572e+01};
  static constexpr double c[] = {-7.784894002430293e-03, -3.223964580411365e-01,
                                 -2.400758277161838e+00, -2.549732539343734e+00,
                                 4.374664141464968e+00,  2.938163982698783e+00};
  static constexpr double d[] = {7.784695709041462e-03, 3.224671290700398e-01,
                                 2.445134137142996e+00, 3.754408661907416e+00};
  constexpr double kLow = 0.02425;
  double x = 0.0;
  // The tails work in sqrt(-2 ln p), the middle in (p - 0.5)². So 0.00135 takes this branch, while
  // 0.975 still falls in the middle one, which ends at 0.97575.
  if (p < kLow) {
    const double q = std::sqrt(-2 * std::log(p));
    x = (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
        ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
  } else if (p <= 1 - kLow) {
    const double q = p - 0.5, r = q * q;
    x = (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
        (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
  } else {
    // The upper tail mirrors the lower: the same coefficients applied to 1 - p, with the sign
    // turned.
    const double q = std::sqrt(-2 * std::log(1 - p));
    x = -(((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
        ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
  }
  const double e = NormalCdf(x) - p;
  // The error divided by the normal density at x, which is Newton's step; the divisor in the
  // return adds Halley's correction for curvature.
  const double u = e * std::sqrt(2 * kPi) * std::exp(x * x / 2);
  return x - u / (1 + x * u / 2);
}

double ChiSquareQuantile(double p, double dof) {
  const double a = dof / 2;
  // Wilson and Hilferty's start, then Newton's method kept inside a shrinking bracket.
  const double z = NormalQuantile(p);
  const double w = 2.0 / (9.0 * dof);
  // The floor keeps log(x / 2) defined: for dof = 1 and p = 0.025 the term to be cubed is 0.778 -
  // 1.96 * 0.471 = -0.146.
  double x = std::max(dof * std::pow(1 - w + z * std::sqrt(w), 3), 1e-6);
  double low = 0.0, high = std::numeric_limits<double>::infinity();
  for (int i = 0; i < 200; ++i) {
    const double f = LowerGammaRatio(a, x / 2) - p;
    (f < 0 ? low : high) = x;
    const double density = std::exp((a - 1) * std::log(x / 2) - x / 2 - std::lgamma(a)) / 2;
    double next = density > 0 ? x - f / density : x;
    // x has just become one end of the bracket. A step that leaves the bracket, or stays at x
    // because the density underflowed to 0, gives way to the midpoint, or to doubling while no
    // upper end is known. The negated test also catches NaN.
    if (!(next > low && next < high)) next = std::isfinite(high) ? (low + high) / 2 : 2 * x;
    if (std::fabs(next - x) <= 1e-15 * x) return next;
    x = next;
  }
  return x;
}

// Needs n of at least 2, since dof is a divisor. Cp 1.33 from 30 values has quantiles 16.05 and
// 45.72 at 29 degrees of freedom, so the bounds are 1.33 * sqrt(16.05 / 29) = 0.99 and 1.33 *
// sqrt(45.72 / 29) = 1.67.
Bounds CpBounds(double cp, std::size_t n) {
  const double dof = static_cast<double>(n - 1);
  const double alpha = 1 - kConfidence;
  return {cp * std::sqrt(ChiSquareQuantile(alpha / 2, dof) / dof),
          cp * std::sqrt(ChiSquareQuantile(1 - alpha / 2, dof) / dof)};
}

double CpkLowerBound(double cpk, std::size_t n) {
  const double count = static_cast<double>(n);
  // Needs n of at least 2. Cpk 1.33 from 50 values: sqrt(0.00222 + 0.01805) = 0.142, times 1.645
  // is 0.234, which leaves 1.096.
  return cpk -
         NormalQuantile(kConfidence) * std::sqrt(1 / (9 * count) + cpk * cpk / (2 * (count - 1)));
}

std::optional<Normality> AndersonDarling(std::vector<double> values) {
  const std::size_t n = values.size();
  if (n < kFewestForNormality) return std::nullopt;
  std::sort(values.begin(), values.end());
  double mean = 0.0;
  for (double v : values) mean += v;
  mean /= static_cast<double>(n);
  double squares = 0.0;
  for (double v : values) squares += (v - mean) * (v - mean);
  const double s = std::sqrt(squares / static_cast<double>(n - 1));
  if (!(s > 0) || !std::isfinite(s)) return std::nullopt;
  // ln F and ln (1 - F) through erfc, so that a tail far out keeps its digits.
  double sum = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double lowTail = std::log(0.5 * std::erfc(-(values[i] - mean) / s / kSqrt2));
    // Pairs the i-th smallest value's lower tail with the i-th largest value's upper tail under
    // one weight, 2i + 1, which is why the values must be sorted first.
    const double highTail = std::log(0.5 * std::erfc((values[n - 1 - i] - mean) / s / kSqrt2));
    sum += static_cast<double>(2 * i + 1) * (lowTail + highTail);
  }
  Normality result;
  const double count = static_cast<double>(n);
  result.a2 = -count - sum / count;
  const double a = result.a2 * (1 + 0.75 / count + 2.25 / (count * count));
  result.a2Adjusted = a;
  // A value so far out that erfc underflows to 0 makes its logarithm, and so A², infinite. The
  // formula below would then give NaN, so p is set to 0 directly.
  if (!std::isfinite(a)) {
    result.p = 0.0;
  } else if (a >= 0.6) {
    // An adjusted A² of 0.8 gives exp(-3.262) = 0.038, under kNormalityLevel; 0.5 goes to the next
    // branch and gives 0.209.
    result.p = std::exp(1.2937 - 5.709 * a + 0.0186 * a * a);
  } else if (a >= 0.34) {
    result.p = std::exp(0.9177 - 4.279 * a - 1.38 * a * a);
  } else if (a >= 0.2) {
    result.p = 1 - std::exp(-8.318 + 42.796 * a - 59.938 * a * a);
  } else {
    result.p = 1 - std::exp(-13.436 + 101.14 * a - 223.73 * a * a);
  }
  result.p = std::clamp(result.p, 0.0, 1.0);
  return result;
}

double Quantile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0.0;
  // Four values at p = 0.5 give h = 1.5, halfway between the second and the third.
  const double h = static_cast<double>(sorted.size() - 1) * p;
  const auto low = static_cast<std::size_t>(std::floor(h));
  if (low + 1 >= sorted.size()) return sorted.back();
  return sorted[low] + (h - static_cast<double>(low)) * (sorted[low + 1] - sorted[low]);
}

Percentiles PercentilesOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  // Up to 741 values the low point lies between the two smallest: with 101 values h is 0.135, so
  // 13.5 % of the way up that gap.
  return {Quantile(values, 0.00135), Quantile(values, 0.5), Quantile(values, 0.99865)};
}

OutsideShare OutsideShareOf(const std::vector<double>& values, std::optional<double> lower,
                            std::optional<double> upper, double mean, double deviation) {
  OutsideShare share;
  if (values.empty()) return share;
  std::size_t outside = 0;
  // A value exactly on a limit counts as inside.
  for (double v : values) outside += (lower && v < *lower) || (upper && v > *upper);
  share.observedPpm = 1e6 * static_cast<double>(outside) / static_cast<double>(values.size());
  if (deviation > 0 && std::isfinite(deviation)) {
    double expected = 0.0;
    if (lower) expected += 0.5 * std::erfc((mean - *lower) / deviation / kSqrt2);
    if (upper) expected += 0.5 * std::erfc((*upper - mean) / deviation / kSqrt2);
    share.expectedPpm = 1e6 * expected;
  }
  return share;
}

Histogram HistogramOf(const std::vector<double>& values, const std::vector<double>& limits,
                      double mean, double deviation) {
  Histogram histogram;
  if (values.empty()) return histogram;
  double low = values.front(), high = values.front();
  for (double v : values) {
    low = std::min(low, v);
    high = std::max(high, v);
  }
  for (double limit : limits) {
    low = std::min(low, limit);
    high = std::max(high, limit);
  }
  // Sturges' number of bins, at least five and at most kMostBins.
  const auto bins = std::clamp<std::size_t>(
      static_cast<std::size_t>(std::ceil(std::log2(static_cast<double>(values.size())))) + 1, 5,
      kMostBins);
  // All values and limits coincide, so a bin width would be 0 and a divisor below; one bin of no
  // width takes every value, without a curve.
  if (!(high > low)) {
    histogram.bins.push_back({low, high, values.size()});
    return histogram;
  }
  const double width = (high - low) / static_cast<double>(bins);
  for (std::size_t b = 0; b < bins; ++b) {
    histogram.bins.push_back(
        {low + width * static_cast<double>(b), low + width * static_cast<double>(b + 1), 0});
  }
  for (double v : values) {
    // The largest value can land on index bins, one past the end, so it is counted in the last
    // bin.
    const auto b = std::min(bins - 1, static_cast<std::size_t>((v - low) / width));
    ++histogram.bins[b].count;
  }
  if (deviation > 0 && std::isfinite(deviation)) {
    constexpr int kCurvePoints = 61;
    // Density times width times number of values gives the count expected in a bin, so the curve
    // shares the bars' scale.
    const double scale =
        static_cast<double>(values.size()) * width / (deviation * std::sqrt(2 * kPi));
    for (int i = 0; i < kCurvePoints; ++i) {
      const double x = low + (high - low) * i / (kCurvePoints - 1);
      const double z = (x - mean) / deviation;
      histogram.curve.emplace_back(x, scale * std::exp(-z * z / 2));
    }
  }
  return histogram;
}

}  // namespace brimtal
