#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/render/screen_update.h"
#include "engine/render/transition.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/render/golden.h"

namespace vrd::render {
namespace {

// The old frame is a pattern in which every byte differs from the new frame's
// byte at the same place (new = old XOR 0x80), so each pixel tells which of
// the two it shows.
std::uint8_t OldByte(int x, int y, int byte) {
  return static_cast<std::uint8_t>((x * 7 + y * 3 + byte * 50) & 0x7F);
}

struct Stage : testing::EngineFixture {
  Stage() : testing::EngineFixture({{"MAIN", "*sleep 0"}}) {
    Start();
    RunUntil(1);  // start-up tick
    Picture& old_frame = form->screen.previous_screen;
    Picture& new_frame = form->screen.display_buffer;
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        for (int byte = 0; byte < 3; ++byte) {
          old_frame.Row(y)[3 * x + byte] = OldByte(x, y, byte);
          new_frame.Row(y)[3 * x + byte] = OldByte(x, y, byte) ^ 0x80;
        }
      }
    }
    old_copy = old_frame;
    form->screen.pb = old_frame;
    platform.SetFrameObserver([this](const platform::FrameView& view, std::uint32_t at_ms) {
      times.push_back(at_ms);
      if (keep.count(static_cast<int>(times.size()) - 1) != 0) {
        Picture& frame = kept[static_cast<int>(times.size()) - 1];
        frame.Resize(view.width, view.height);
        for (int y = 0; y < view.height; ++y) {
          std::copy_n(view.pixels + view.stride * y, frame.stride(), frame.Row(y));
        }
      }
    });
  }

  // Runs the transition and returns its length in virtual milliseconds.
  std::uint32_t Run(int transition) {
    start_ms = platform.TickCount();
    RunTransition(*form, transition);
    return platform.TickCount() - start_ms;
  }
  // Frames easy to judge by eye: a dark blue old frame, a light gradient new one.
  void UsePlainFrames() {
    form->screen.previous_screen.Fill(90, 30, 20);
    form->screen.pb = old_copy = form->screen.previous_screen;
    Picture& new_frame = form->screen.display_buffer;
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        std::uint8_t* pixel = new_frame.Row(y) + 3 * x;
        pixel[0] = 60;
        pixel[1] = static_cast<std::uint8_t>(150 + y / 6);
        pixel[2] = static_cast<std::uint8_t>(200 + x / 16);
      }
    }
  }
  int Frames() const { return static_cast<int>(times.size()); }
  Picture LastFrame() const {
    Picture frame;
    frame.Resize(platform.LastFrameWidth(), platform.LastFrameHeight());
    frame.pixels = platform.LastFrame();
    return frame;
  }
  // Whether pixel (x, y) of kept frame `index` shows the new frame (else it
  // must show the old one).
  bool ShowsNew(int index, int x, int y) {
    const std::uint8_t* pixel = kept.at(index).Row(y) + 3 * x;
    const std::uint8_t old_byte = OldByte(x, y, 0);
    EXPECT_TRUE(pixel[0] == old_byte || pixel[0] == (old_byte ^ 0x80))
        << "frame " << index << " pixel " << x << ',' << y << " is neither frame";
    return pixel[0] != old_byte;
  }
  std::uint8_t Byte(int index, int x, int y, int byte = 0) {
    return kept.at(index).Row(y)[3 * x + byte];
  }
  std::int32_t& S(int n) { return form->values.table.S(n); }

  std::set<int> keep;
  std::map<int, Picture> kept;
  std::vector<std::uint32_t> times;
  std::uint32_t start_ms = 0;
  Picture old_copy;
};

TEST(TransitionTest, EveryTypeRunsItsFramesForItsLengthAndEndsOnTheNewFrame) {
  const struct {
    int transition;
    int frames;
    std::uint32_t length_ms;
    bool ends_on_new_frame;
  } cases[] = {
      {-1, 1, 0, true},     {0, 1, 0, true},        {1, 16, 240, true},    {2, 16, 320, true},
      {3, 70, 1400, true},  {4, 75, 1500, true},    {5, 116, 2320, true},  {6, 14, 130, true},
      {7, 60, 900, true},   {8, 80, 800, true},     {9, 23, 880, true},    {10, 57, 1710, true},
      {11, 59, 1770, true}, {12, 135, 2700, false}, {13, 130, 6450, true}, {14, 50, 1000, true},
      {15, 99, 0, true},    {16, 47, 1410, true},   {17, 64, 3200, true},  {18, 13, 480, true},
      {19, 41, 600, true},  {20, 21, 1600, true},   {21, 110, 4360, true}, {22, 110, 4360, true},
      {23, 64, 2520, true}, {24, 132, 5240, true},  {25, 0, 0, false},
  };
  for (const auto& c : cases) {
    Stage stage;
    const std::uint32_t length = stage.Run(c.transition);
    SCOPED_TRACE("transition " + std::to_string(c.transition));
    EXPECT_EQ(stage.Frames(), c.frames);
    EXPECT_EQ(length, c.length_ms);
    if (c.ends_on_new_frame) {
      EXPECT_EQ(stage.LastFrame().pixels, stage.form->screen.display_buffer.pixels);
    }
    EXPECT_EQ(stage.S(19), 0);
    EXPECT_EQ(stage.form->flags.modal_busy, 0);
    EXPECT_EQ(stage.form->flags.effect_busy, 0);
    // Only the morph and the slanted strips work inside the previous screen,
    // and both leave it equal to the new frame.
    const bool in_place = c.transition == 15 || c.transition == 16;
    EXPECT_EQ(stage.form->screen.previous_screen.pixels,
              in_place ? stage.form->screen.display_buffer.pixels : stage.old_copy.pixels);
  }
}

TEST(TransitionTest, PlainGraphicsSkippingAndLargeNumbersChangeWhatIsShown) {
  {
    Stage stage;
    stage.form->config.gmode = 1;
    EXPECT_EQ(stage.Run(13), 0u);
    EXPECT_EQ(stage.Frames(), 1);
    EXPECT_EQ(stage.LastFrame().pixels, stage.form->screen.display_buffer.pixels);
  }
  {
    Stage stage;
    stage.form->flags.skip_state = 1;
    EXPECT_EQ(stage.Run(21), 0u);
    EXPECT_EQ(stage.Frames(), 1);
  }
  {
    // Past the last number nothing is shown; a repaint shows the new frame.
    Stage stage;
    stage.S(150) = 1;
    stage.Run(25);
    EXPECT_EQ(stage.Frames(), 0);
    EXPECT_EQ(stage.form->screen.pb.pixels, stage.old_copy.pixels);
    // In full-screen text mode the previous screen takes the new frame.
    EXPECT_EQ(stage.form->screen.previous_screen.pixels, stage.form->screen.display_buffer.pixels);
    PBPaint(*stage.form);
    EXPECT_EQ(stage.LastFrame().pixels, stage.form->screen.display_buffer.pixels);
  }
}

TEST(TransitionTest, RevealsUncoverTheNewFrameInTheirOrder) {
  {
    Stage stage;  // vertical blinds: after step k, column x is new when x mod 16 <= k
    stage.keep = {0, 7};
    stage.Run(1);
    for (int k : {0, 7}) {
      for (int x : {0, 7, 8, 16, 23, 24, 799}) EXPECT_EQ(stage.ShowsNew(k, x, 300), x % 16 <= k);
    }
  }
  {
    Stage stage;  // soft wipe: strip j opens from its left edge from step j on
    stage.keep = {0, 20, 55};
    stage.Run(3);
    for (int s : {0, 20, 55}) {
      for (int x : {0, 1, 15, 16, 17, 100, 320, 321, 335, 799}) {
        EXPECT_EQ(stage.ShowsNew(s, x, 10), s - x / 16 >= x % 16) << s << ' ' << x;
      }
    }
  }
  {
    Stage stage;  // interlaced rows: even rows from the top, odd rows from the bottom
    stage.keep = {2};
    stage.Run(7);
    for (int y : {0, 28, 30, 599, 571, 569, 1, 301}) {
      EXPECT_EQ(stage.ShowsNew(2, 5, y), y % 2 == 0 ? y < 30 : y > 569) << y;
    }
  }
  {
    Stage stage;  // squares: the top-left cell's centre at frame 1, its corner at frame 32
    stage.keep = {0, 1, 31, 32};
    stage.Run(10);
    EXPECT_FALSE(stage.ShowsNew(0, 32, 32));
    EXPECT_TRUE(stage.ShowsNew(1, 32, 32));
    EXPECT_FALSE(stage.ShowsNew(31, 0, 0));
    EXPECT_TRUE(stage.ShowsNew(32, 0, 0));
    EXPECT_FALSE(stage.ShowsNew(32, 64, 0));  // next diagonal: half size 31
  }
  {
    Stage stage;  // push: the new frame's right part enters at the left
    stage.keep = {5};
    stage.Run(19);
    const Picture& frame = stage.kept.at(5);
    const Picture& new_frame = stage.form->screen.display_buffer;
    EXPECT_EQ(0, std::memcmp(frame.Row(9), new_frame.Row(9) + 3 * 700, 3 * 100));
    EXPECT_EQ(0, std::memcmp(frame.Row(9) + 3 * 100, stage.old_copy.Row(9), 3 * 700));
  }
  {
    Stage stage;  // streaks: every row opens in two pieces meeting at one split point
    stage.keep = {25};
    stage.Run(14);
    int rows_in_two_pieces = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
      int changes = 0;
      for (int x = 1; x < kScreenWidth; ++x)
        changes += stage.ShowsNew(25, x, y) != stage.ShowsNew(25, x - 1, y);
      EXPECT_LE(changes, 1) << y;
      rows_in_two_pieces += changes;
    }
    EXPECT_GT(rows_in_two_pieces, 100);
  }
}

TEST(TransitionTest, IrisReachesTheFarthestSlotCentre) {
  {
    Stage stage;  // start-up centres 250 and 550: R = 750, 75 discs
    stage.Run(4);
    EXPECT_EQ(stage.Frames(), 75);
  }
  Stage stage;
  stage.S(20) = 400;
  stage.S(21) = 300;
  stage.keep = {0, 49};
  stage.Run(4);
  ASSERT_EQ(stage.Frames(), 50);  // R = 500: the last disc has radius 495
  EXPECT_TRUE(stage.ShowsNew(49, 0, 300));
  EXPECT_FALSE(stage.ShowsNew(49, 0, 0));  // 500 from the centre
  EXPECT_TRUE(stage.ShowsNew(0, 405, 300));
  EXPECT_FALSE(stage.ShowsNew(0, 406, 300));
  EXPECT_TRUE(stage.ShowsNew(0, 400, 295));
}

TEST(TransitionTest, BlendsFollowTheirWeights) {
  {
    Stage stage;  // the cross-fade: frame i has weight 12 i for the new frame
    stage.keep = {0, 10};
    stage.Run(9);
    for (int i : {0, 10}) {
      const int old_byte = OldByte(3, 4, 1);
      EXPECT_EQ(stage.Byte(i, 3, 4, 1),
                ((old_byte ^ 0x80) * 12 * i + old_byte * (256 - 12 * i)) / 256);
    }
  }
  {
    Stage stage;  // quick fade starts at weight 48
    stage.keep = {0};
    stage.Run(6);
    const int old_byte = OldByte(9, 9, 2);
    EXPECT_EQ(stage.Byte(0, 9, 9, 2), ((old_byte ^ 0x80) * 48 + old_byte * 208) / 256);
  }
  {
    Stage stage;  // gradient wipe, front at column 0 (frame 35): 32 new pixels, then the ramp
    stage.keep = {35};
    stage.Run(12);
    for (int x : {0, 31, 32, 100, 287, 288, 500}) {
      const int mask = x < 32 ? 0 : x < 288 ? x - 32 : -1;
      const int old_byte = OldByte(x, 7, 0);
      const int expected =
          mask < 0 ? old_byte : ((old_byte ^ 0x80) * (255 - mask)) / 256 + (old_byte * mask) / 256;
      EXPECT_EQ(stage.Byte(35, x, 7), expected) << x;
    }
  }
  {
    Stage stage;  // mosaic: old in 2-pixel blocks first and 40 last, new in 40 first and 2 last
    stage.keep = {0, 9, 10, 19};
    stage.Run(20);
    EXPECT_EQ(stage.Byte(0, 1, 1), OldByte(0, 0, 0));
    EXPECT_EQ(stage.Byte(0, 2, 1), OldByte(2, 0, 0));
    EXPECT_EQ(stage.Byte(9, 39, 39), OldByte(0, 0, 0));
    EXPECT_EQ(stage.Byte(9, 40, 39), OldByte(40, 0, 0));
    EXPECT_EQ(stage.Byte(10, 39, 39), OldByte(0, 0, 0) ^ 0x80);
    EXPECT_EQ(stage.Byte(19, 1, 1), OldByte(0, 0, 0) ^ 0x80);
    EXPECT_EQ(stage.Byte(19, 2, 1), OldByte(2, 0, 0) ^ 0x80);
  }
}

TEST(TransitionTest, DitheredFadeTakesItsStepCountFromTheSystemValue) {
  for (int steps : {0, 200, 1}) {
    Stage stage;
    stage.S(16) = steps;
    stage.keep = {0};
    stage.Run(17);
    EXPECT_EQ(stage.Frames(), steps == 1 ? 4 : 64) << steps;
    if (steps == 1) {
      // One step of four passes: the first pass turns the even pixels of even rows.
      EXPECT_TRUE(stage.ShowsNew(0, 0, 0));
      EXPECT_FALSE(stage.ShowsNew(0, 1, 0));
      EXPECT_FALSE(stage.ShowsNew(0, 0, 1));
      EXPECT_TRUE(stage.ShowsNew(0, 2, 2));
    }
  }
}

TEST(TransitionTest, MaskTransitionsGrowTheirShapes) {
  const struct {
    int transition;
    int frame;
    const char* golden;
  } cases[] = {
      {21, 30, "transition_21_circle"}, {22, 30, "transition_22_star"},
      {23, 20, "transition_23_wedges"}, {24, 60, "transition_24_rising_star"},
      {5, 40, "transition_05_tiles"},
  };
  for (const auto& c : cases) {
    Stage stage;
    stage.form->random.Seed(12345);
    stage.UsePlainFrames();
    stage.keep = {c.frame};
    stage.Run(c.transition);
    testing::ExpectGoldenFrame(c.golden, stage.kept.at(c.frame));
  }
  // The circle: the centre is 16 levels further on for every step it has been
  // covered; 30 steps in, it is fully new (levels saturate at 255).
  Stage stage;
  stage.keep = {3};
  stage.Run(21);
  const int old_byte = OldByte(400, 300, 0);
  const int mask = 4 * 16;
  EXPECT_EQ(stage.Byte(3, 400, 300),
            (old_byte * (255 - mask)) / 256 + ((old_byte ^ 0x80) * mask) / 256);
}

TEST(TransitionTest, AClickCutsARunShort) {
  {
    Stage stage;  // tiles: the new frame at once, marked as cut short
    stage.platform.ScheduleClick(100, 400, 300);
    stage.Run(5);
    EXPECT_EQ(stage.S(19), 1);
    EXPECT_LT(stage.Frames(), 10);
    EXPECT_EQ(stage.LastFrame().pixels, stage.form->screen.display_buffer.pixels);
  }
  {
    Stage stage;  // the cross-fade stops, shows the new frame, and is not marked
    stage.platform.ScheduleClick(100, 400, 300);
    stage.Run(9);
    EXPECT_EQ(stage.S(19), 0);
    EXPECT_LT(stage.Frames(), 6);
    EXPECT_EQ(stage.LastFrame().pixels, stage.form->screen.display_buffer.pixels);
  }
  {
    Stage stage;  // the quick fade looks only at its end
    stage.platform.ScheduleClick(20, 400, 300);
    stage.Run(6);
    EXPECT_EQ(stage.Frames(), 14);
    EXPECT_EQ(stage.S(19), 1);
  }
  {
    Stage stage;  // a close request cuts short and leaves the quit question for later
    platform::ScriptedEvent close;
    close.at_ms = 50;
    close.kind = platform::ScriptedEvent::Kind::Close;
    stage.platform.Schedule(close);
    stage.Run(3);
    EXPECT_EQ(stage.S(19), 1);
    EXPECT_EQ(stage.form->flags.abort_request, 2);
    EXPECT_TRUE(stage.platform.MessageBoxes().empty());
  }
}

TEST(TransitionTest, ACloseRequestDuringAScriptTransitionAsksTheQuitQuestionAfterIt) {
  testing::EngineFixture game({{"MAIN", "*gra S000 0\n*gra Sggg 13\n*gra S800 9\n*sleep 9000\n"}});
  game.Start();
  platform::ScriptedEvent close;
  close.at_ms = 1000;
  close.kind = platform::ScriptedEvent::Kind::Close;
  game.platform.Schedule(close);
  game.platform.QueueMessageBoxAnswer(platform::MessageResult::Cancel);
  game.RunUntil(3000);
  // The slow fade (6.4 s) ended at the request with the white frame shown and
  // the question asked once; declined, play went on to the next picture.
  ASSERT_EQ(game.platform.MessageBoxes().size(), 1u);
  EXPECT_LT(game.platform.MessageBoxes()[0].at_ms, 1100u);
  EXPECT_FALSE(game.form->Closed());
  EXPECT_EQ(game.form->flags.abort_request, 0);
  EXPECT_EQ(game.form->screen.current_picture_names[0], "S800");
}

TEST(TransitionTest, SlowFramesMakePacedTypesDropSteps) {
  Stage stage;
  // Every frame takes 70 ms to reach the screen: the 40 ms fade advances two
  // steps a frame and keeps its length.
  stage.platform.SetFrameObserver([&stage](const platform::FrameView&, std::uint32_t at_ms) {
    stage.times.push_back(at_ms);
    stage.platform.AdvanceTime(70);
  });
  const std::uint32_t length = stage.Run(9);
  EXPECT_LT(stage.Frames(), 14);
  EXPECT_GE(length, 880u);
  EXPECT_LE(length, 880u + 2 * 70u);
}

TEST(TransitionTest, RandomTilesEndOnTheNewFrameWhenStepsWereDropped) {
  // Late frames make type 5 skip several steps at once, past the four it
  // redraws; it must still end showing the new frame.
  for (const std::uint32_t late_ms : {0u, 30u, 200u}) {
    SCOPED_TRACE(late_ms);
    Stage stage;
    stage.platform.SetFrameObserver([&stage, late_ms](const platform::FrameView&, std::uint32_t) {
      stage.platform.AdvanceTime(late_ms);
    });
    stage.Run(5);
    EXPECT_EQ(stage.LastFrame().pixels, stage.form->screen.display_buffer.pixels);
  }
}

}  // namespace
}  // namespace vrd::render
