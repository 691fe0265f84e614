// The counter every timing target reports: the time one iteration takes as a
// share of its budget (below 1 is within it), whatever the iteration count.
#pragma once

#include <benchmark/benchmark.h>

namespace vrd::bench {

// An inverted rate divides the elapsed time by the value, which here is the
// budget times the iterations: the time per iteration over the budget.
inline benchmark::Counter ShareOf(double budget_seconds) {
  return benchmark::Counter(
      budget_seconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The engine's tick, the period most targets are measured against.
inline constexpr double kTickSeconds = 0.030;

}  // namespace vrd::bench
