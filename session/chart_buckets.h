#pragma once
// A chart of more points than its width has pixels is drawn column by column: each column
// the lowest and highest of its points, and whether any of them is marked. A million grinds
// then paint as fast as a few hundred, and no extreme and no marked point is lost.

#include <cstddef>
#include <vector>

namespace brimtal {

struct ValueBucket {
  std::size_t first = 0, last = 0;  // the points [first, last)
  double low = 0.0, high = 0.0;
  bool marked = false;
  double markedValue = 0.0;  // the marked point farthest from the others' middle
};

// values split into at most `buckets` runs of neighbours, in order; empty for no values.
std::vector<ValueBucket> BucketsOf(const std::vector<double>& values,
                                   const std::vector<bool>& marked, std::size_t buckets);

}  // namespace brimtal
