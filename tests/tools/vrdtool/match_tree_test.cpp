#include "tools/vrdtool/match_tree.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace vrd::tool {
namespace {

// Random bytes with planted repeats: the tree must report, at the position
// where each repeat starts, the longest copy within reach, capped at the
// length where comparisons stop.
TEST(MatchTreeTest, FindsTheLongestCopyWithinReach) {
  std::mt19937 random(11);
  std::vector<std::uint8_t> data(60000);
  for (auto& byte : data) byte = static_cast<std::uint8_t>(random());
  auto plant = [&](std::size_t at, std::size_t distance, std::size_t length) {
    for (std::size_t k = 0; k < length; ++k) data[at + k] = data[at - distance + k];
  };
  struct Case {
    const char* what;
    std::size_t at;
    std::size_t distance;
    std::size_t length;
    Match expected;
  };
  const Case cases[] = {
      {"short copy nearby", 10000, 40, 5, {5, 40}},
      {"longest reach", 20000, MatchTree::kMaxDistance, 20, {20, MatchTree::kMaxDistance}},
      {"one byte out of reach", 40000, MatchTree::kMaxDistance + 1, 30, {}},
      {"long copy is capped", 50000, 7000, 400, {MatchTree::kNiceLength, 7000}},
  };
  for (const Case& c : cases) plant(c.at, c.distance, c.length);
  // A shorter, nearer copy of the same start must not hide the longer one.
  for (std::size_t k = 0; k < 3; ++k) data[20000 - 100 + k] = data[20000 + k];

  MatchTree tree(data);
  std::vector<Match> found;
  std::size_t next_case = 0;
  for (std::size_t pos = 0; pos < data.size(); ++pos) {
    const bool wanted = next_case < std::size(cases) && cases[next_case].at == pos;
    found.clear();
    tree.Insert(pos, wanted ? &found : nullptr);
    if (!wanted) continue;
    const Case& c = cases[next_case++];
    SCOPED_TRACE(c.what);
    const Match longest = found.empty() ? Match{} : found.back();
    // Random bytes may add a chance match of 3 or 4 bytes; never a longer one.
    if (c.expected.length == 0) {
      EXPECT_LE(longest.length, 4u);
    } else {
      EXPECT_EQ(longest.length, c.expected.length);
      EXPECT_EQ(longest.distance, c.expected.distance);
    }
    for (std::size_t k = 1; k < found.size(); ++k) EXPECT_GT(found[k].length, found[k - 1].length);
  }
  EXPECT_EQ(next_case, std::size(cases));
}

}  // namespace
}  // namespace vrd::tool
