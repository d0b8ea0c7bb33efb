/*
 * Splits a long series into neighbouring runs and reduces each to its extremes and one marked
 * value.
 */
#include "chart_buckets.h"

#include <algorithm>
#include <cmath>

namespace brimtal {

std::vector<ValueBucket> BucketsOf(const std::vector<double>& values,
                                   const std::vector<bool>& marked, std::size_t buckets) {
  std::vector<ValueBucket> out;
  const std::size_t count = values.size();
  // Never more buckets than values, so each holds at least one and values[bucket.first] exists.
  buckets = std::min(std::max<std::size_t>(buckets, 1), count);
  out.reserve(buckets);
  for (std::size_t b = 0; b < buckets; ++b) {
    ValueBucket bucket;
    // The division spreads the remainder: 10 values in 4 buckets split at 0, 2, 5, 7 and 10.
    bucket.first = b * count / buckets;
    bucket.last = (b + 1) * count / buckets;
    bucket.low = bucket.high = values[bucket.first];
    for (std::size_t i = bucket.first; i < bucket.last; ++i) {
      bucket.low = std::min(bucket.low, values[i]);
      bucket.high = std::max(bucket.high, values[i]);
    }
    const double middle = (bucket.low + bucket.high) / 2;
    for (std::size_t i = bucket.first; i < bucket.last; ++i) {
      if (i >= marked.size() || !marked[i]) continue;
      // The first marked value is taken at any distance; a tie keeps the earlier.
      if (!bucket.marked ||
          std::fabs(values[i] - middle) > std::fabs(bucket.markedValue - middle)) {
        bucket.markedValue = values[i];
      }
      bucket.marked = true;
    }
    out.push_back(bucket);
  }
  return out;
}

}  // namespace brimtal
