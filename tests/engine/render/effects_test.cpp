/*
 * Checks how effect lines are parsed into timed steps, how sections are found by name, and what
 * effect and scroll commands put on screen. The first two tests call the parser directly. The
 * others build an EffectStage, which writes a small picture archive, starts the engine, presents
 * an even grey screen and then records each frame the platform presents. Effect and Scroll note
 * the clock before running a command, so frame times and the total length count from the start of
 * that command.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/effects.h"
#include "engine/render/picture_commands.h"
#include "tests/engine/engine_fixture.h"

namespace vrd::render {
namespace {

using testing::Bytes;

TEST(EffectLineTest, LinesBecomeSteps) {
  // A colour digit counts sixteenths: a gives 160, 5 gives 80, and g is full strength, 255 rather
  // than 256. A fourth digit is the weight of a tint, so 8 gives 128.
  constexpr std::int32_t kWhite = EffectColour(255, 255, 255);
  const struct {
    const char* line;
    std::vector<EffectStep> steps;
  } cases[] = {
      {"Fggg,60,F,1", {{kEffectFill, 60, kWhite, 0}, {kEffectShowPicture, 1, 0, 0}}},
      {"F00g8,100", {{kEffectTint, 100, EffectColour(0, 0, 255), 128}}},
      {"Fa05,7", {{kEffectFill, 7, EffectColour(160, 0, 80), 0}}},
      {"F,10,,20", {{kEffectShowPicture, 10, 0, 0}}},   // ends at an empty field
      {"F,10,X,20", {{kEffectShowPicture, 10, 0, 0}}},  // ... or a token without F
      {"N,80,40,80",
       {{kEffectNegative, 80, 0, 0}, {kEffectShowPicture, 40, 0, 0}, {kEffectNegative, 80, 0, 0}}},
      {"N,10,,20", {{kEffectNegative, 10, 0, 0}}},
      {"S,30,10,0,-10,0,0,10",
       {{kEffectMoveWindow, 30, 10, 0},
        {kEffectMoveWindow, 30, -10, 0},
        {kEffectMoveWindow, 30, 0, 10}}},
      {"S,30,5", {}},  // an offset without its partner
      {"x,1,2", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    // Parsing appends to the vector, so each case needs a fresh one.
    std::vector<EffectStep> steps;
    ParseEffectLine(c.line, steps);
    EXPECT_EQ(steps, c.steps) << c.line;
  }
  // A section keeps at most 200 steps.
  std::vector<EffectStep> steps;
  // Each line adds two steps, a negative and a picture, so 300 are offered and the last 100 must
  // be dropped.
  for (int i = 0; i < 150; ++i) ParseEffectLine("N,1,1", steps);
  EXPECT_EQ(steps.size(), kMaxEffectSteps);
}

TEST(EffectLineTest, SectionsAreFoundByNameWithoutRegardToCase) {
  // Lines in the section data end in a zero byte, not a newline. The extra zero closes the last
  // line, a heading with nothing after it.
  const Bytes data = [] {
    const std::string text = ":flash\nFggg,60\ncomment\n\n:Negative\nN,10\n:EMPTY\n:LAST";
    Bytes bytes(text.begin(), text.end());
    for (auto& b : bytes) b = b == '\n' ? 0 : b;
    bytes.push_back(0);
    return bytes;
  }();
  EXPECT_EQ(EffectSection(data, "FLASH")->size(), 1u);
  EXPECT_EQ(EffectSection(data, "negative")->front().kind, kEffectNegative);
  EXPECT_TRUE(EffectSection(data, "empty")->empty());
  EXPECT_TRUE(EffectSection(data, "last")->empty());
  // A missing section gives no value at all, unlike a heading without steps, which gives an empty
  // list.
  EXPECT_FALSE(EffectSection(data, "none"));
}

// What one presented frame showed: when, where the window stood, the first
// byte of the centre pixel.
struct Shown {
  std::uint32_t at;
  // Offsets from where the window stood when the stage was built, not screen positions.
  int window_left;
  int window_top;
  int centre;
  int top_left;

  bool operator==(const Shown&) const = default;
};

struct EffectStage : testing::EngineFixture {
  explicit EffectStage(const std::string& effects, bool full_screen = false)
      : testing::EngineFixture({{"MAIN", "*sleep 0"}, {"EFFECT", effects}}) {
    // Each row is filled with its own number, so the first byte of a frame tells which picture row
    // is at the top. Numbers repeat from row 250, but a 600-row screen over 700 rows never has a
    // top row beyond 100.
    Bytes tall(800 * 700 * 3);
    for (int y = 0; y < 700; ++y) {
      std::fill_n(tall.begin() + y * 2400, 2400, static_cast<std::uint8_t>(y % 250));
    }
    testing::WriteFile(
        folder / "mg_gra.vrd",
        testing::ArchiveBytes({{"TALL", testing::StoredPicture(800, 700, tall)},
                               {"SMALL", testing::StoredPicture(800, 8, Bytes(800 * 8 * 3, 7))}},
                              false));
    Start();
    RunUntil(300);
    if (full_screen) form->flags.full_screen_active = shell::kScreenFull;
    // The expected values rest on this grey: its negative is 255 - 100 = 155.
    form->screen.display_buffer.Fill(100, 100, 100);
    PresentDisplay(*form);
    window = platform.GetWindowRect();
    // Installed last, so that frames from start-up and from the grey fill are not recorded.
    platform.SetFrameObserver([this](const platform::FrameView& view, std::uint32_t at) {
      const platform::WindowRect now = platform.GetWindowRect();
      shown.push_back({at - start, now.left - window.left, now.top - window.top,
                       view.pixels[view.stride * 300 + 3 * 400], view.pixels[0]});
    });
  }
  void Effect(const std::string& name) {
    start = platform.TickCount();
    CommandEffect(*form, name);
    length = platform.TickCount() - start;
  }
  void Scroll(const std::string& arguments) {
    start = platform.TickCount();
    CommandScroll(*form, arguments);
    length = platform.TickCount() - start;
  }
  platform::WindowRect window;
  std::uint32_t start = 0;
  std::uint32_t length = 0;
  std::vector<Shown> shown;
};

constexpr char kEffects[] =
    ":FLASH\nFggg,60,F,1\n:NEGA\nN,80,40,80\n:SHAKE\nS,30,10,0,-10,0,0,10\n:TINT\nF00g8,20\n"
    ":EMPTY\n";

TEST(EffectTest, StepsShowTheirPicturesForTheirTimes) {
  // A frame's time is the sum of the durations before it: NEGA shows frames at 0, 80, 80 + 40 =
  // 120 and 200. Shake offsets count from the resting position and do not add up: 10 followed by
  // -10 leaves the window at -10, not 0.
  const struct {
    const char* name;
    std::vector<Shown> shown;  // the last is the closing copy of the display buffer
    std::uint32_t length;
  } cases[] = {
      {"flash", {{0, 0, 0, 255, 255}, {60, 0, 0, 100, 100}, {61, 0, 0, 100, 100}}, 61},
      {"NEGA",
       {{0, 0, 0, 155, 155}, {80, 0, 0, 100, 100}, {120, 0, 0, 155, 155}, {200, 0, 0, 100, 100}},
       200},
      {"SHAKE",
       {{0, 10, 0, 100, 100}, {30, -10, 0, 100, 100}, {60, 0, 10, 100, 100}, {90, 0, 10, 100, 100}},
       90},  // the picture is shown again, then the window goes back
      // Halfway (weight 128) towards blue 255: 255 / 2 + 100 / 2 = 177.
      {"TINT", {{0, 0, 0, 177, 177}, {20, 0, 0, 100, 100}}, 20},
      {"EMPTY", {{0, 0, 0, 100, 100}}, 0},
      {"NONE", {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EffectStage stage(kEffects);
    stage.Effect(c.name);
    EXPECT_EQ(stage.shown, c.shown);
    EXPECT_EQ(stage.length, c.length);
    // The last recorded SHAKE frame is still 10 down, so only a reading after the command can show
    // that the window went back.
    EXPECT_EQ(stage.platform.GetWindowRect().top, stage.window.top);
  }
}

TEST(EffectTest, InFullScreenTheShakeMovesThePictureInsideTheScreen) {
  EffectStage stage(kEffects, /*full_screen=*/true);
  stage.Effect("SHAKE");
  // Must stop the test on a mismatch, because the loop below indexes expected by the number of
  // frames shown.
  ASSERT_EQ(stage.shown.size(), 5u);
  // Moved right by 10, the left edge is black; moved left, it is not.
  const int expected[] = {0, 100, 0, 100, 100};  // the third moved down
  for (std::size_t i = 0; i < stage.shown.size(); ++i) {
    EXPECT_EQ(stage.shown[i].top_left, expected[i]) << i;
  }
  for (const Shown& shown : stage.shown) {
    EXPECT_EQ(shown.window_left, 0);
    EXPECT_EQ(shown.window_top, 0);
  }
}

TEST(EffectTest, ScrollPansAcrossThePictureAndEndsAtTheFarEnd) {
  const struct {
    const char* arguments;
    // Row -1 marks a case without a pan, where just the length and the run mode are checked.
    int first_top_row;  // the row of the picture shown at the top once it moves
    int last_top_row;
    std::uint32_t length;
  } cases[] = {
      {"TALL,0,10,0", 100, 1, 1000},  // upwards: 100 steps of 10 ms
      {"TALL,2,10,0", 0, 99, 1000},   // downwards
      {"SMALL,1,10,0", -1, -1, 0},    // no wider than the screen: ends at once
      {"MISSING,0,10,0", -1, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    EffectStage stage(kEffects);
    stage.Scroll(c.arguments);
    EXPECT_EQ(stage.length, c.length);
    EXPECT_EQ(stage.form->flags.run_mode, shell::kModeScript);
    if (c.first_top_row < 0) continue;
    // Guards the indexes 1 and size - 2 below. The frames at both ends of the list are left out of
    // the comparison.
    ASSERT_GE(stage.shown.size(), 3u);
    EXPECT_EQ(stage.shown[1].top_left, c.first_top_row);
    EXPECT_EQ(stage.shown[stage.shown.size() - 2].top_left, c.last_top_row);
  }
  // A click jumps to the end position.
  EffectStage stage(kEffects);
  // The click comes 95 ms into a pan of 1000 ms, when the top row is still near 91. Row 0 at the
  // top by 110 ms can therefore only come from a jump.
  stage.platform.ScheduleClick(stage.platform.TickCount() + 95, 400, 300);
  stage.Scroll("TALL,0,10,0");
  EXPECT_LE(stage.length, 110u);
  EXPECT_EQ(stage.form->screen.display_buffer.Row(0)[0], 0);
  EXPECT_EQ(stage.shown.back().top_left, 0);
}

}  // namespace
}  // namespace vrd::render
