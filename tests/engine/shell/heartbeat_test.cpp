#include <gtest/gtest.h>

#include "tests/engine/engine_fixture.h"

namespace vrd {
namespace {

// Virtual times at which successive story lines were taken by the script step.
std::vector<std::uint32_t> StepTimes(testing::EngineFixture& engine, int lines) {
  std::vector<std::uint32_t> times;
  TForm1& form = *engine.form;
  std::int32_t last_pos = form.script.script_pos;
  while (times.size() < static_cast<std::size_t>(lines) && engine.platform.TickCount() < 10000) {
    const std::uint32_t before = engine.platform.TickCount();
    shell::RunOnePass(form);
    if (form.script.script_pos != last_pos) {
      times.push_back(before);
      last_pos = form.script.script_pos;
    }
  }
  return times;
}

// Speaker lines are output whole in one step, so each step takes one line.
std::string Lines(int count) {
  std::string script;
  for (int i = 0; i < count; ++i) script += ">line\n";
  return script;
}

TEST(HeartbeatTest, ScriptStepsAre30MsApartOrTheAutoPlayPeriod) {
  const struct {
    int auto_speed;
    std::uint32_t period;
  } cases[] = {
      {0, 30},
      {1, 20},
      {10, 65},
      // Negative speeds end the step before it starts: no sleep beyond the
      // millisecond every step takes. Slower than the slowest is the slowest.
      {-4, 1},
      {INT32_MIN, 1},
      {11, 65},
      {INT32_MAX, 65},
  };
  for (const auto& c : cases) {
    testing::EngineFixture engine({{"MAIN", Lines(6)}});
    TForm1& form = engine.Start();
    shell::RunOnePass(form);  // the first tick starts play
    form.values.table.S(26) = c.auto_speed;
    const auto times = StepTimes(engine, 5);
    ASSERT_EQ(times.size(), 5u);
    for (std::size_t i = 1; i < times.size(); ++i) {
      EXPECT_EQ(times[i] - times[i - 1], c.period) << "auto speed " << c.auto_speed;
    }
  }
}

TEST(HeartbeatTest, AnyAutoSpeedAScriptStoresKeepsPlayAndTheClockGoing) {
  // Each speed is stored by the script itself; the wait must pass by auto
  // play, and the endless loop after it must not stall the virtual clock.
  for (const char* speed : {"0-4", "2147483648", "2147483647", "0-13"}) {
    testing::EngineFixture engine(
        {{"MAIN", std::string("!S026=") + speed + "\nabc\n=\n!V001=1\n:LOOP\n*go LOOP"}});
    TForm1& form = engine.Start();
    form.script.max_lines_per_step = 2;  // a step per pass round the loop
    engine.Run(5000);
    EXPECT_GE(engine.platform.TickCount(), 5000u) << speed;
    EXPECT_LT(engine.platform.TickCount(), 5100u) << speed;
    EXPECT_EQ(form.values.table.V(1), 1) << speed;
  }
}

TEST(HeartbeatTest, TimerRunsEvery55MsAndCountsTextDelaysDown) {
  testing::EngineFixture engine({{"MAIN", "*sleep 0"}});
  TForm1& form = engine.Start();
  engine.RunUntil(1000);
  // The timer started with the first pass at 0; 1000 / 55 periods have passed.
  EXPECT_EQ(form.flags.timer_ticks, 1000u / 55u);
  form.flags.text_delay_ticks = 3;
  engine.RunUntil(1000 + 3 * 55 + 30);
  EXPECT_EQ(form.flags.text_delay_ticks, 0);
}

TEST(HeartbeatTest, AutoPlayPassesAClickWaitFromTheTimer) {
  testing::EngineFixture engine({{"MAIN", "=\n*tw_set 1"}});
  TForm1& form = engine.Start();
  engine.RunUntil(100);
  ASSERT_EQ(form.flags.wait_kind, 2);
  form.values.table.S(26) = 5;
  form.flags.auto_wait = 2;
  engine.RunUntil(300);
  EXPECT_EQ(form.flags.wait_kind, 0);
  EXPECT_EQ(form.flags.text_window_shown, 1);
}

}  // namespace
}  // namespace vrd
