/*
 * Forms the target-minus-reading residual along the roll and measures its size.
 * MakeResidualProfile validates the readings, gathers them by signed place in an ordered map and
 * averages each place into a station. At interpolates between those stations and relies on their
 * strictly increasing x. ResidualRms works from the raw readings instead, so it needs no profile.
 */
#include "residual_profile.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace brimtal {

double ResidualProfile::At(double x) const {
  if (stations.empty()) return 0.0;
  // Written as a negation so that a NaN x also ends here instead of reaching the search.
  if (!(x > stations.front().x)) return stations.front().residual;
  if (!(x < stations.back().x)) return stations.back().residual;
  // x lies strictly between the outer stations, so a station exists on both sides of it. With
  // 0.002 at 0 and 0.006 at 100, x = 25 gives a share of 0.25 and 0.003.
  const auto after = std::upper_bound(
      stations.begin(), stations.end(), x,
      [](double place, const ResidualStation& station) { return place < station.x; });
  const ResidualStation& right = *after;
  const ResidualStation& left = *(after - 1);
  const double share = (x - left.x) / (right.x - left.x);
  return left.residual + share * (right.residual - left.residual);
}

ResidualProfile MakeResidualProfile(const std::vector<MeasuringPoint>& points,
                                    const std::vector<PointReadings>& readings, double halfLength) {
  ResidualProfile profile;
  profile.halfLength = halfLength;
  // Clears the stations so that a refusal found late never hands out a partial profile.
  const auto refused = [&profile](ResidualRefusal why) {
    profile.refusal = why;
    profile.stations.clear();
    return profile;
  };
  if (!std::isfinite(halfLength) || !(halfLength > 0)) {
    return refused(ResidualRefusal::kBadHalfLength);
  }
  if (points.size() != readings.size()) return refused(ResidualRefusal::kMismatchedReadings);

  // The sum and count at each signed place; -0 and +0 are one place.
  std::map<double, std::pair<double, int>> places;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const MeasuringPoint& point = points[i];
    for (const Side side : {Side::kLeft, Side::kRight}) {
      const std::optional<double>& reading = readings[i].at(side);
      if (!reading) continue;
      const double target = TargetAt(point, side);
      // The difference is finite only if target and reading both are, so one test covers the two.
      if (!std::isfinite(point.x) || !std::isfinite(target - *reading)) {
        return refused(ResidualRefusal::kNotFinite);
      }
      if (std::fabs(point.x) > halfLength) return refused(ResidualRefusal::kOutsideRoll);
      if (std::fabs(target - *reading) > kLargestResidual) {
        return refused(ResidualRefusal::kBeyondAnyGrind);
      }
      const double x = point.x == 0 ? 0.0 : (side == Side::kLeft ? -point.x : point.x);
      // A new place starts at sum 0 and count 0. The map's order later makes the stations' x
      // strictly increasing.
      auto& [sum, count] = places[x];
      sum += target - *reading;
      ++count;
    }
  }
  if (places.size() < kFewestResidualStations) return refused(ResidualRefusal::kTooFewStations);
  // With H = 1000 the outermost places must reach -500 or further left and 500 or further right.
  if (!(places.begin()->first <= -halfLength / 2) || !(places.rbegin()->first >= halfLength / 2)) {
    return refused(ResidualRefusal::kEndsNotCovered);
  }
  for (const auto& [x, sumAndCount] : places) {
    const double residual = sumAndCount.first / sumAndCount.second;
    if (!std::isfinite(residual)) return refused(ResidualRefusal::kNotFinite);
    profile.stations.push_back({x, residual});
  }
  return profile;
}

// Weighs each reading equally, so two at the middle count twice here though they share one
// station. Residuals 0.003 and -0.004 give about 0.0035.
std::optional<double> ResidualRms(const std::vector<MeasuringPoint>& points,
                                  const std::vector<PointReadings>& readings) {
  if (points.size() != readings.size()) return std::nullopt;
  double sum = 0.0;
  std::size_t taken = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    for (const Side side : {Side::kLeft, Side::kRight}) {
      const std::optional<double>& reading = readings[i].at(side);
      if (!reading) continue;
      const double residual = TargetAt(points[i], side) - *reading;
      if (!std::isfinite(residual)) return std::nullopt;
      sum += residual * residual;
      ++taken;
    }
  }
  if (taken == 0) return std::nullopt;
  return std::sqrt(sum / static_cast<double>(taken));
}

}  // namespace brimtal
