#pragma once
// A broken invariant is a finding: stop at once so libFuzzer keeps the input.

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)

// The checks are not what is fuzzed: left out of the coverage and comparison tracing, they
// cost no time of the code under test nor steer the fuzzer towards their own branches.
#define FUZZ_CHECKER __attribute__((no_sanitize("coverage")))
