/*
 * Pins down the arithmetic behind the installer's progress display: required space, bar length,
 * picture fade and remaining time. The functions are fed plain numbers, and the tables hold the
 * values where rounding or clamping decides the result. Only TimeEstimate keeps state, so the
 * order of its calls matters.
 */
#include "installer/common/install_progress.h"

#include <gtest/gtest.h>

#include <vector>

namespace vrd::installer {
namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;

TEST(InstallProgress, RequiredSpaceIsTheBasePlusWholeMegabytesOfEachFile) {
  struct Case {
    std::vector<std::uint64_t> sizes;
    std::uint64_t megabytes;
  };
  // In the last case 1 + 1 + 1 gives 33; rounding the sum of 4 MiB and 1 byte instead would give
  // 34.
  const Case cases[] = {
      {{}, 30},          // every category off
      {{kMiB - 1}, 30},  // under a megabyte counts as none
      {{9 * kMiB}, 39},
      {{kMiB + 1, kMiB + 1, 2 * kMiB - 1}, 33},  // each file is rounded down alone
  };
  for (const Case& c : cases) EXPECT_EQ(RequiredMegabytes(c.sizes), c.megabytes);
}

TEST(InstallProgress, BarStepsArePiecesPlusTheRemainder) {
  struct Case {
    std::uint64_t bytes;
    std::uint64_t steps;
  };
  // The count is bytes / 4 MiB + 1, so an exact multiple still gets a step for its empty
  // remainder: 12 MiB gives 4, not 3.
  const Case cases[] = {{0, 1},        {kMiB, 1},     {4 * kMiB - 1, 1},
                        {4 * kMiB, 2}, {9 * kMiB, 3}, {12 * kMiB, 4}};
  for (const Case& c : cases) EXPECT_EQ(BarSteps(c.bytes), c.steps) << c.bytes;
  EXPECT_EQ(BarMaximum(30), 7);
  EXPECT_EQ(BarMaximum(39), 9);
}

TEST(InstallProgress, FadeFollowsTheBarAndStopsShortOfTheSecondPictureAlone) {
  struct Case {
    int position, maximum, fraction;
  };
  // For example 1 * 255 / 9 is 28 after truncation. A position past the end is held at 255, and a
  // maximum of zero counts as finished.
  const Case cases[] = {{0, 9, 0}, {1, 9, 28}, {3, 9, 85}, {9, 9, 255}, {12, 9, 255}, {5, 0, 255}};
  for (const Case& c : cases) EXPECT_EQ(FadeFraction(c.position, c.maximum), c.fraction);

  const std::vector<std::uint8_t> first = {0, 255, 100};
  const std::vector<std::uint8_t> second = {255, 0, 100};
  std::vector<std::uint8_t> out(3);
  CrossFade(first, second, 0, out);
  EXPECT_EQ(out, first);
  CrossFade(first, second, 128, out);
  EXPECT_EQ(out, (std::vector<std::uint8_t>{127, 127, 100}));
  CrossFade(first, second, 255, out);
  EXPECT_EQ(out, (std::vector<std::uint8_t>{254, 0, 100}));  // divides by 256, truncating
}

TEST(InstallProgress, EstimateUsesTheOldestOfTwentySamples) {
  TimeEstimate estimate;
  estimate.Start(1000);
  // One refresh 2 s after the start, 10 steps left: 10 × 2000 / 20000 = 1 s.
  EXPECT_EQ(estimate.Refresh(3000, 0, 10), 1u);
  for (int i = 0; i < 19; ++i) estimate.Refresh(3000, 0, 10);
  // The start time has left the window: the oldest sample is now 3000.
  EXPECT_EQ(estimate.Refresh(5000, 0, 10), 1u);
  EXPECT_EQ(estimate.Refresh(5000, 10, 10), 0u);
  EXPECT_EQ(EstimateLabel(3723), "推定所要時間:01:02:03");
  EXPECT_EQ(RequiredLabel(42), "必要な容量:42MB");
  EXPECT_EQ(FreeLabel(7), "空き容量:7MB");
}

}  // namespace
}  // namespace vrd::installer
