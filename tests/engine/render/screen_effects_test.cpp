/*
 * Runs one script command at a time on the test platform and checks what was presented: window
 * offsets, colours at three places, and elapsed ticks. Constructing an Effect does all the work,
 * from start-up through the click to the end of the command, so the tests only read its recorded
 * frames, start position and times afterwards. Moved() reduces the frames to those that differ
 * from the resting picture. The comma rule for subtitles is checked apart from this, by calling
 * the splitter directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/text/text.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/render/golden.h"

namespace vrd::render {
namespace {

// What one presented frame showed: when, where the window stood, and the
// colour at a few places.
struct Shown {
  std::uint32_t at_ms;
  platform::WindowRect window;
  // Bytes are in blue, green, red order. The first and last rows are sampled because a vertically
  // shifted picture leaves one of them black.
  std::uint8_t top[3];     // (400, 0)
  std::uint8_t middle[3];  // (400, 300)
  std::uint8_t bottom[3];  // (400, 599)
};

// A script that shows a solid background, waits for a click, runs `command`
// and sets V001. The frames from the click on are recorded.
struct Effect : testing::EngineFixture {
  // The start-up frames stay unrecorded because the observer is installed only after 300 ms, when
  // the script is waiting for its click. The loop ends when V001 is set, the form closes or 20
  // seconds of ticks pass, so a test must check V(1) to tell a finished command from a timeout.
  explicit Effect(const std::string& command, bool full_screen = false)
      : testing::EngineFixture(
            {{"MAIN", "*gra S8g4\n*sleep 0\n" + command + "\n!V001=1\n*sleep 0"}}) {
    Start();
    RunUntil(300);
    // Set before the click, so the command already finds full screen active when it starts.
    if (full_screen) form->flags.full_screen_active = shell::kScreenFull;
    start_window = platform.GetWindowRect();
    platform.SetFrameObserver([this](const platform::FrameView& view, std::uint32_t at_ms) {
      Shown shown{at_ms, platform.GetWindowRect(), {}, {}, {}};
      auto copy = [&view](int x, int y, std::uint8_t* to) {
        // Rows are stride bytes apart and pixels 3 bytes, so (400, 300) starts at stride * 300 +
        // 1200.
        std::copy_n(view.pixels + view.stride * y + 3 * x, 3, to);
      };
      copy(400, 0, shown.top);
      copy(400, 300, shown.middle);
      copy(400, 599, shown.bottom);
      frames.push_back(shown);
    });
    start_ms = platform.TickCount();
    platform.ScheduleClick(start_ms, 400, 300);
    while (!form->Closed() && form->values.table.V(1) == 0 &&
           platform.TickCount() < start_ms + 20000) {
      shell::RunOnePass(*form);
    }
    end_ms = platform.TickCount();
  }
  // The frames whose window or picture differs from the one before the command.
  std::vector<Shown> Moved() const {
    std::vector<Shown> moved;
    for (const Shown& shown : frames) {
      // The middle pixel is not compared: a change that leaves the window, the top blue and the
      // bottom blue as they were does not count as a move.
      if (shown.window.top != start_window.top || shown.window.left != start_window.left ||
          shown.top[0] != kBlue || shown.bottom[0] != kBlue) {
        moved.push_back(shown);
      }
    }
    return moved;
  }
  static constexpr std::uint8_t kBlue = 128;  // the background "S8g4": 128, 255, 64

  platform::WindowRect start_window;
  std::vector<Shown> frames;
  std::uint32_t start_ms = 0;
  std::uint32_t end_ms = 0;
};

TEST(ScreenEffectsTest, ShakesMoveTheWindowAndComeBack) {
  // Lengths are moves times step: "*shake 1,6,20" moves by 6, -4 and 2 at 20 ms each, 60 ms. The
  // plain "*shake0" starts at 20 and loses 2 a move, giving ten moves in 500 ms. A negative size
  // gives no move and takes no time.
  const struct {
    const char* command;
    bool full_screen;
    std::vector<int> tops;  // offsets of the window (or picture) per move
    std::vector<int> lefts;
    std::uint32_t length_ms;
  } cases[] = {
      {"*special 1", false, {-20, 20, -20, 20, -20, 20, -20, 20, -20, 20}, {}, 500},
      {"*shake0", false, {-20, 18, -16, 14, -12, 10, -8, 6, -4, 2}, {}, 500},
      {"*shake 1,6,20", false, {}, {6, -4, 2}, 60},
      {"*shake0,-5", false, {}, {}, 0},
      // In full screen the picture moves inside the screen instead.
      {"*shake0,4,30", true, {-4, 2}, {}, 60},
      {"*special 1", true, {-20, 20, -20, 20, -20, 20, -20, 20, -20, 20}, {}, 500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + (c.full_screen ? " in full screen" : ""));
    Effect effect(c.command, c.full_screen);
    ASSERT_EQ(effect.form->values.table.V(1), 1);
    std::vector<int> tops;
    std::vector<int> lefts;
    for (const Shown& shown : effect.Moved()) {
      if (!c.full_screen) {
        // An offset is stored only for an axis that moved, so a purely vertical shake must leave
        // lefts empty.
        if (shown.window.top != effect.start_window.top) {
          tops.push_back(shown.window.top - effect.start_window.top);
        }
        if (shown.window.left != effect.start_window.left) {
          lefts.push_back(shown.window.left - effect.start_window.left);
        }
        continue;
      }
      // Moved down, the top rows are black; moved up, the bottom rows.
      EXPECT_EQ(shown.window.top, effect.start_window.top);
      const bool down = shown.top[0] == 0;
      // Exactly one edge may be black; both or neither would mean the picture was not simply
      // shifted.
      EXPECT_NE(down, shown.bottom[0] == 0);
      // Only the direction is kept, since three sampled pixels cannot tell how far the picture
      // moved.
      tops.push_back(down ? 1 : -1);
    }
    std::vector<int> expected_tops = c.tops;
    if (c.full_screen) {
      for (int& top : expected_tops) top = top > 0 ? 1 : -1;  // the side only
    }
    EXPECT_EQ(tops, expected_tops);
    EXPECT_EQ(lefts, c.lefts);
    const platform::WindowRect end = effect.platform.GetWindowRect();
    EXPECT_EQ(end.top, effect.start_window.top);
    EXPECT_EQ(end.left, effect.start_window.left);
    if (c.full_screen) {
      // The window stays put in full screen, so the last frame is what shows that the picture came
      // back.
      EXPECT_EQ(effect.frames.back().top[0], Effect::kBlue);
    }
    // The click is taken at the next tick and V001 seen at the one after.
    EXPECT_GE(effect.end_ms - effect.start_ms, c.length_ms);
    EXPECT_LE(effect.end_ms - effect.start_ms, c.length_ms + 60);
  }
}

TEST(ScreenEffectsTest, RandomShakeMovesInTheEightDirections) {
  Effect effect("*shake2,10,10");
  const auto moved = effect.Moved();
  ASSERT_EQ(moved.size(), 5u);
  for (std::size_t i = 0; i < moved.size(); ++i) {
    // The sizes run 10, 8, 6, 4, 2. Index i matches its size only because no move stays at the
    // start position: Moved() would drop such a frame and shift the rest.
    const int a = 10 - 2 * static_cast<int>(i);
    const int top = moved[i].window.top - effect.start_window.top;
    const int left = moved[i].window.left - effect.start_window.left;
    // Each axis is 0 or plus or minus a, nine pairs; excluding (0, 0) leaves the eight directions.
    EXPECT_TRUE(top == 0 || top == a || top == -a) << top;
    EXPECT_TRUE(left == 0 || left == a || left == -a) << left;
    EXPECT_FALSE(top == 0 && left == 0);
  }
  EXPECT_EQ(effect.platform.GetWindowRect().top, effect.start_window.top);
}

TEST(ScreenEffectsTest, FlashDarkeningAndSepia) {
  {
    // Seven white frames, each followed by the picture again, 20 ms apart.
    Effect effect("*special 0");
    int white = 0;
    for (const Shown& shown : effect.frames)
      white += shown.middle[0] == 255 && shown.middle[2] == 255;
    EXPECT_EQ(white, 7);
    EXPECT_EQ(effect.frames.back().middle[0], Effect::kBlue);
    EXPECT_GE(effect.end_ms - effect.start_ms, 280u);
    EXPECT_LE(effect.end_ms - effect.start_ms, 320u);
  }
  {
    // Rows above 100 and from 500 down at 8/16; the band between untouched.
    Effect effect("*special 2,100,500,8");
    const Picture& display = effect.form->screen.display_buffer;
    const auto pixel = [&display](int y) { return display.Row(y) + 3 * 400; };
    // Both sides of each limit are sampled: row 100 is the first untouched one, row 500 the first
    // dark one again. Green gives 255 * 8 / 16 = 127, truncated.
    for (const auto& [y, blue, green, red] : {std::tuple{0, 64, 127, 32},
                                              {99, 64, 127, 32},
                                              {100, 128, 255, 64},
                                              {499, 128, 255, 64},
                                              {500, 64, 127, 32},
                                              {599, 64, 127, 32}}) {
      EXPECT_EQ(pixel(y)[0], blue) << y;
      EXPECT_EQ(pixel(y)[1], green) << y;
      EXPECT_EQ(pixel(y)[2], red) << y;
    }
    EXPECT_EQ(effect.frames.back().top[0], 64);
  }
  for (const char* command : {"*special 3", "*special 4"}) {
    // a = (128 + 255 + 64) / 3 = 149: blue 37, green 111, red 149, faded in
    // from weight 48 by 8 a 20 ms frame.
    Effect effect(command);
    EXPECT_EQ(effect.form->flags.modal_busy, 0);
    // The result must be in both pictures, not just in the frames presented.
    for (const Picture* picture :
         {&effect.form->screen.display_buffer, &effect.form->screen.composite}) {
      const std::uint8_t* pixel = picture->Row(300) + 3 * 400;
      EXPECT_EQ(pixel[0], 37);
      EXPECT_EQ(pixel[1], 111);
      EXPECT_EQ(pixel[2], 149);
    }
    // Weights 48, 56, ... 256 make (256 - 48) / 8 + 1 = 27 frames, with 26 waits of 20 ms between
    // them: 520 ms.
    ASSERT_GE(effect.frames.size(), 27u);
    EXPECT_EQ(effect.frames.back().middle[0], 37);
    const Shown& first = *std::find_if(effect.frames.begin(), effect.frames.end(),
                                       [](const Shown& s) { return s.middle[0] != Effect::kBlue; });
    // 28400 / 256 truncates to 110.
    EXPECT_EQ(first.middle[0], (37 * 48 + 128 * 208) / 256);
    EXPECT_GE(effect.end_ms - effect.start_ms, 520u);
    EXPECT_LE(effect.end_ms - effect.start_ms, 560u);
  }
}

TEST(ScreenEffectsTest, SubtitleSplitsAtTheFirstCommaInReach) {
  // Offsets count from the asterisk, and the text starts at offset 10. A comma there is skipped
  // and one at 50 is too late, so only offsets 11 to 49 can split. Later commas stay in the
  // subtitle, as in "B,C".
  const struct {
    const char* line;
    const char* title;
    const char* subtitle;
  } cases[] = {
      {"*subtitle Chapter 1,The start", "Chapter 1", "The start"},
      {"*subtitle A,B,C", "A", "B,C"},
      {"*subtitle ,first comma not looked at", ",first comma not looked at", ""},
      // The commas at offsets 49 and 50.
      {"*subtitle 012345678901234567890123456789012345678,last",
       "012345678901234567890123456789012345678", "last"},
      {"*subtitle 0123456789012345678901234567890123456789,too late",
       "0123456789012345678901234567890123456789,too late", ""},
      {"*subtitle", "", ""},
  };
  for (const auto& c : cases) {
    const text::SubtitleTexts texts = text::SplitSubtitle(c.line);
    EXPECT_EQ(texts.title, c.title) << c.line;
    EXPECT_EQ(texts.subtitle, c.subtitle) << c.line;
  }
}

TEST(ScreenEffectsTest, SubtitleFadesTheTitlesInAndHidesTheMessageWindow) {
  Effect effect("*subtitle Chapter 1,The long way home");
  EXPECT_EQ(effect.form->values.table.V(1), 1);
  EXPECT_EQ(effect.form->flags.text_window_shown, 0);
  EXPECT_EQ(effect.form->flags.modal_busy, 0);
  // 300 ms, two fades of 64 frames of 20 ms, then 1500 ms.
  const std::uint32_t length = effect.end_ms - effect.start_ms;
  // The sum is 4360 ms, well inside the 20 second limit of the loop in Effect.
  EXPECT_GE(length, 300u + 2 * 1280u + 1500u);
  EXPECT_LE(length, 300u + 2 * 1280u + 1500u + 60u);
  EXPECT_GE(effect.frames.size(), 2u * 65u);
  // Times and frame counts say nothing about the lettering, so the final picture is compared as a
  // whole.
  testing::ExpectGoldenFrame("subtitle_chapter_title", effect.form->screen.pb);
}

}  // namespace
}  // namespace vrd::render
