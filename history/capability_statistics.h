#pragma once
// The statistics a capability study reads beside its indices: how sure an index is (its
// confidence bounds), whether the values look normal (Anderson-Darling), the percentiles
// that stand in for the normal model where they do not, how many grinds fall outside the
// tolerance, and a histogram of the values with its fitted normal curve.

#include <cstddef>
#include <optional>
#include <vector>

namespace brimtal {

double NormalCdf(double z);
// For 0 < p < 1.
double NormalQuantile(double p);
// The p quantile of the chi-square distribution with dof degrees of freedom, 0 < p < 1.
double ChiSquareQuantile(double p, double dof);

inline constexpr double kConfidence = 0.95;

// Cp's two-sided 95 % bounds from the chi-square distribution with n - 1 degrees of freedom.
struct Bounds {
  double lower = 0.0, upper = 0.0;
};
Bounds CpBounds(double cp, std::size_t n);
// Cpk's one-sided 95 % lower bound (Bissell's approximation).
double CpkLowerBound(double cpk, std::size_t n);

// Anderson-Darling against a normal distribution with the sample's own mean and standard
// deviation; the p-value by D'Agostino and Stephens' formulas for A² adjusted for n.
inline constexpr std::size_t kFewestForNormality = 8;
inline constexpr double kNormalityLevel = 0.05;
struct Normality {
  double a2 = 0.0;          // A²
  double a2Adjusted = 0.0;  // A² (1 + 0.75/n + 2.25/n²)
  double p = 1.0;
  bool rejected() const { return p < kNormalityLevel; }
};
// Nothing below kFewestForNormality values or without spread.
std::optional<Normality> AndersonDarling(std::vector<double> values);

// The p quantile of sorted values by linear interpolation between order statistics
// (Hyndman and Fan's definition 7, as spreadsheets and R compute it by default).
double Quantile(const std::vector<double>& sorted, double p);

// The three points the percentile method reads in place of x̄ ± 3s.
struct Percentiles {
  double low = 0.0;     // 0.135 %
  double median = 0.0;  // 50 %
  double high = 0.0;    // 99.865 %
};
Percentiles PercentilesOf(std::vector<double> values);

// Parts per million outside the limits: as counted, and as the normal model with this mean
// and standard deviation expects. A limit that is not there counts nothing.
struct OutsideShare {
  double observedPpm = 0.0;
  std::optional<double> expectedPpm;  // nothing without spread
};
OutsideShare OutsideShareOf(const std::vector<double>& values, std::optional<double> lower,
                            std::optional<double> upper, double mean, double deviation);

// Equal bins over the values and the limits, with the normal curve fitted to the values
// scaled to the bins' counts.
struct HistogramBin {
  double low = 0.0, high = 0.0;
  std::size_t count = 0;
};
struct Histogram {
  std::vector<HistogramBin> bins;
  std::vector<std::pair<double, double>> curve;  // (value, expected count in a bin's width)
};
inline constexpr std::size_t kMostBins = 30;
Histogram HistogramOf(const std::vector<double>& values, const std::vector<double>& limits,
                      double mean, double deviation);

}  // namespace brimtal
