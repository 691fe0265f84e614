// The share of a budget a benchmark's iteration takes, as a counter: below 1
// is within it.
#pragma once

#include <benchmark/benchmark.h>

namespace vrd::bench {

inline benchmark::Counter OfBudget(double budget_seconds) {
  return benchmark::Counter(
      budget_seconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace vrd::bench
