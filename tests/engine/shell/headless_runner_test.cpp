#include "engine/shell/headless_runner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/script/system_values.h"
#include "tests/engine/engine_fixture.h"

namespace vrd::shell {
namespace {

// The runner's clicks come through the platform's queue, so they reach a
// transition while it runs, as a player's clicks would.
TEST(HeadlessRunnerTest, RepeatedClicksReachTransitionsWhileTheyRun) {
  const struct {
    int transition;
    std::uint32_t click_every_ms;
    int cut_short;  // S019 afterwards
    std::uint32_t min_ms;
    std::uint32_t max_ms;
  } cases[] = {
      {5, 0, 0, 2320, 2320},       {5, 50, 1, 1, 50 + 20},  // ends at the first frame after a click
      {5, 1000, 1, 1, 1000 + 20},  {9, 0, 0, 880, 880},
      {9, 50, 0, 1, 50 + 40},  // the fade stops but is not marked
      {6, 50, 1, 130, 130},    // the quick fade looks only at its end
      {13, 1000, 0, 1, 1000 + 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("transition " + std::to_string(c.transition) + ", a click every " +
                 std::to_string(c.click_every_ms) + " ms");
    testing::EngineFixture game(
        {{"MAIN", "*gra S000 0\n*gra S800 " + std::to_string(c.transition) + "\n!V001=1"}});
    TForm1& form = game.Start();
    std::vector<std::pair<std::uint32_t, std::string>> lines;
    form.script.line_observer = [&](const script::ScriptState& state) {
      lines.emplace_back(game.platform.TickCount(), std::string(state.Line()));
    };
    game.Run(20000, c.click_every_ms);
    ASSERT_EQ(lines.size(), 3u);
    // The line after the picture command runs as soon as its transition ends.
    const std::uint32_t length = lines[2].first - lines[1].first;
    EXPECT_GE(length, c.min_ms);
    EXPECT_LE(length, c.max_ms);
    EXPECT_EQ(form.values.table.S(sys::kTransitionCutShort), c.cut_short);
    EXPECT_EQ(form.values.table.V(1), 1);
  }
}

}  // namespace
}  // namespace vrd::shell
