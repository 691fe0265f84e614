// Timing for tests that compare how work grows with its input: the processor
// time of the calling thread, which, unlike the time on the clock, does not
// grow when a busy machine runs other programs in between.
#pragma once

#include <time.h>

#include <algorithm>
#include <functional>

namespace vrd::platform {

inline double ThreadCpuSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The least processor time `work` took in `runs` runs.
inline double BestCpuSeconds(const std::function<void()>& work, int runs = 5) {
  double best = 1e9;
  for (int run = 0; run < runs; ++run) {
    const double start = ThreadCpuSeconds();
    work();
    best = std::min(best, ThreadCpuSeconds() - start);
  }
  return best;
}

}  // namespace vrd::platform
