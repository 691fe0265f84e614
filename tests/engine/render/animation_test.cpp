#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/picture/animation_entry.h"
#include "engine/render/animation_frames.h"
#include "engine/render/picture_commands.h"
#include "engine/script/system_values.h"
#include "tests/engine/engine_fixture.h"
#include "tools/vrdtool/jpeg_encoder.h"
#include "tools/vrdtool/wady_encoder.h"

namespace vrd::render {
namespace {

using archive::AnimationEntry;
using archive::AnimationFrame;
using testing::Bytes;

TEST(AnimationScheduleTest, DueTimesAndDropping) {
  const struct {
    std::uint32_t period;
    bool quick;
    std::uint64_t index;
    std::uint64_t due;
  } dues[] = {
      {50, false, 100, 5000}, {33, false, 30, 990}, {33, true, 30, 999}, {33, true, 3, 99},
      {15, true, 3, 199},     {15, false, 3, 45},   {40, true, 7, 280},
  };
  for (const auto& c : dues) {
    EXPECT_EQ(FrameDueMs(c.period, c.index, c.quick), c.due)
        << c.period << (c.quick ? " quick, frame " : ", frame ") << c.index;
  }
  const struct {
    std::int64_t late;
    std::uint32_t period;
    std::uint64_t dropped;
    std::uint32_t sleep;
    std::uint64_t next;
  } steps[] = {
      {0, 50, 0, 50, 11},                      // on time: sleep the whole period
      {20, 50, 0, 30, 11},                     // a little late: the rest of the period
      {50, 50, 0, 0, 11},                      // exactly one period late: no sleep
      {-1, 33, 0, 34, 11},                     // early (the quick form's rounding)
      {120, 50, 2, 30, 13},                    // two whole frames dropped
      {150, 50, 3, 50, 14}, {5, 0, 5, 1, 16},  // a period of 0 counts as 1 ms
  };
  for (const auto& c : steps) {
    const ScheduleStep step = NextScheduleStep(c.late, c.period, 10);
    EXPECT_EQ(step.dropped, c.dropped) << "late " << c.late;
    EXPECT_EQ(step.sleep_ms, c.sleep) << "late " << c.late;
    EXPECT_EQ(step.next, c.next) << "late " << c.late;
  }
}

TEST(AnimationDoublingTest, InterpolatesAndRepeatsTheLastColumnsAndRows) {
  // 3 x 3 pixels; the first byte of each is its value, the rest 0.
  const int values[3][3] = {{10, 20, 31}, {50, 61, 100}, {90, 101, 200}};
  QuadPicture small;
  small.Resize(3, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) small.Row(y)[4 * x] = static_cast<std::uint8_t>(values[y][x]);
  }
  QuadPicture large;
  large.Resize(6, 6);
  DoubleInterpolated(small, large);
  // Row 0: 10, 10/2+20/2, 20, 20/2+31/2, then twice the pixel before.
  // Odd rows average the even rows around them; rows 4 and 5 repeat 2 and 3.
  const int expected[6][6] = {
      {10, 15, 20, 25, 25, 25},    {30, 34, 40, 52, 52, 52}, {50, 55, 61, 80, 80, 80},
      {70, 74, 80, 115, 115, 115}, {50, 55, 61, 80, 80, 80}, {70, 74, 80, 115, 115, 115},
  };
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      EXPECT_EQ(large.Row(y)[4 * x], expected[y][x]) << x << "," << y;
    }
  }
}

// A 20 x 15 solid frame whose grey level names it: frame k is 8 + 8k.
Bytes FrameJpeg(int k, int width = 20, int height = 15) {
  Picture picture;
  picture.Resize(width, height);
  const auto level = static_cast<std::uint8_t>(8 + 8 * k);
  picture.Fill(level, level, level);
  return tool::EncodeJpeg(picture, 100);
}

int FrameOf(std::uint8_t level) {
  return (level + 4) / 8 - 1;
}

// An engine whose "mg_anim.vrd" holds the given entries; commands are run
// straight, the clock read around them.
struct AnimationStage : testing::EngineFixture {
  explicit AnimationStage(const testing::Entries& entries, bool sound = false)
      : testing::EngineFixture({{"MAIN", "*sleep 0"}}) {
    testing::WriteFile(folder / "mg_anim.vrd", testing::ArchiveBytes(entries, false));
    platform.SetSoundOutput(sound);
    Start();
    RunUntil(300);
  }
  // Runs the command; each presented frame costs `present_ms` of the clock,
  // as a slow decoder would. Records the frame shown at (probe_x, probe_y).
  void Play(const std::string& arguments, bool quick, std::uint32_t present_ms = 0, int probe_x = 0,
            int probe_y = 0) {
    platform.SetFrameObserver([=, this](const platform::FrameView& view, std::uint32_t at) {
      shown.push_back(FrameOf(view.pixels[view.stride * static_cast<std::size_t>(probe_y) +
                                          3 * static_cast<std::size_t>(probe_x)]));
      shown_at.push_back(at - start);
      if (observe) observe();
      if (present_ms != 0) platform.AdvanceTime(present_ms);
    });
    start = platform.TickCount();
    CommandAnim(*form, arguments, quick);
    length = platform.TickCount() - start;
    platform.SetFrameObserver(nullptr);
  }
  std::uint32_t start = 0;
  std::uint32_t length = 0;
  std::vector<int> shown;
  std::vector<std::uint32_t> shown_at;
  std::function<void()> observe;
};

Bytes Entry(const std::vector<std::int16_t>& kinds, std::uint32_t period, int width = 20,
            int height = 15, const Bytes& sound = {}) {
  AnimationEntry entry;
  entry.period_ms = period;
  entry.width = static_cast<std::uint32_t>(width);
  entry.height = static_cast<std::uint32_t>(height);
  std::vector<Bytes> data;
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    AnimationFrame frame;
    frame.kind = kinds[k];
    entry.frames.push_back(frame);
    const int side = kinds[k] == archive::kPartialFrame ? 8 : 0;
    data.push_back(
        kinds[k] == archive::kSyncFrame
            ? Bytes{}
            : FrameJpeg(static_cast<int>(k), side != 0 ? side : width, side != 0 ? side : height));
  }
  return archive::BuildAnimationEntry(entry, data, sound);
}

TEST(AnimationTest, FramesFollowTheScheduleAndDropWhenBehind) {
  constexpr std::int16_t K = archive::kKeyFrame;
  constexpr std::int16_t P = archive::kPartialFrame;
  constexpr std::int16_t S = archive::kSyncFrame;
  const struct {
    const char* what;
    std::vector<std::int16_t> kinds;
    std::uint32_t present_ms;
    std::vector<int> shown;
    std::uint32_t length;
  } cases[] = {
      {"on time", {K, P, P, P, K, P, P, P}, 0, {0, 1, 2, 3, 4, 5, 6, 7}, 400},
      // 120 ms a frame: two frames dropped after each key frame, and the
      // partial frames in between are not drawn while behind.
      {"slow", {K, P, P, P, K, P, P, P}, 120, {0, 4}, 400},
      // A sync frame after a dropped key frame draws that key frame.
      {"catching up", {K, K, S, K, K, S}, 60, {0, 1, 4}, 300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AnimationStage stage({{"A", Entry(c.kinds, 50)}});
    stage.Play("A", /*quick=*/true, c.present_ms);
    EXPECT_EQ(stage.shown, c.shown);
    EXPECT_EQ(stage.length, c.length);
  }
  // 100 frames of 50 ms take 5 seconds however slow the frames are.
  std::vector<std::int16_t> hundred(100, K);
  for (std::size_t i = 0; i < hundred.size(); ++i) hundred[i] = i % 4 == 0 ? K : P;
  for (const std::uint32_t present_ms : {0u, 120u}) {
    AnimationStage stage({{"A", Entry(hundred, 50)}});
    stage.Play("A", true, present_ms);
    EXPECT_GE(stage.length, 5000u);
    EXPECT_LE(stage.length, 5000u + 120u);
  }
}

TEST(AnimationTest, QuickFormRunsThirtyFramesASecond) {
  AnimationStage stage({{"A", Entry(std::vector<std::int16_t>(30, archive::kKeyFrame), 33)}});
  stage.Play("A", /*quick=*/true);
  EXPECT_EQ(stage.length, 999u);  // frame 29 due at 966, then one period
  stage.shown.clear();
  stage.Play("A", /*quick=*/false);
  EXPECT_EQ(stage.length, 990u);
}

TEST(AnimationTest, AClickEndsOnlyAnInterruptibleAnimation) {
  for (const bool interruptible : {true, false}) {
    SCOPED_TRACE(interruptible ? "interruptible" : "not interruptible");
    AnimationStage stage({{"A", Entry(std::vector<std::int16_t>(20, archive::kKeyFrame), 50)}});
    stage.platform.ScheduleClick(stage.platform.TickCount() + 490, 400,
                                 300);  // during frame 9's wait
    stage.Play(interruptible ? "A,0,0,1" : "A,0,0,V000", true);
    EXPECT_EQ(stage.form->values.table.S(sys::kAnimationCutShort), interruptible ? 1 : 0);
    EXPECT_EQ(stage.shown.back(), interruptible ? 10 : 19);
  }
}

TEST(AnimationTest, WhatStaysOnScreenAfterwards) {
  AnimationStage stage({{"SMALL", Entry({archive::kKeyFrame, archive::kKeyFrame}, 40)},
                        {"BIG", Entry({archive::kKeyFrame, archive::kKeyFrame}, 40, 400, 300)}});
  Screen& screen = stage.form->screen;
  // The plain form draws at its own size at the origin and leaves its last
  // frame in the display buffer.
  stage.Play("SMALL,100,50", false, 0, 100, 50);
  EXPECT_EQ(stage.shown, (std::vector<int>{0, 1, 1}));
  EXPECT_EQ(FrameOf(screen.display_buffer.Row(50)[300]), 1);
  EXPECT_NE(FrameOf(screen.display_buffer.Row(49)[300]), 1);
  // A 400 x 300 quick frame fills the window; the display buffer is white.
  stage.shown.clear();
  stage.Play("BIG", true, 0, 799, 599);
  EXPECT_EQ(stage.shown, (std::vector<int>{0, 1}));
  EXPECT_EQ(screen.display_buffer.Row(599)[3 * 799], 255);
  EXPECT_EQ(screen.display_buffer.Row(0)[0], 255);
  // A name in neither archive does nothing.
  stage.shown.clear();
  stage.Play("NONE", false);
  EXPECT_TRUE(stage.shown.empty());
  EXPECT_EQ(stage.length, 0u);
}

TEST(AnimationTest, SoundPlaysInItsSlotOrStreamsAndStopsAtTheEnd) {
  tool::PcmAudio audio;
  audio.rate = 2000;  // five seconds, enough to stream, kept small
  audio.samples.assign(2000 * 5, 0);
  for (std::size_t i = 0; i < audio.samples.size(); ++i) {
    audio.samples[i] = static_cast<std::int16_t>((i % 40) * 300);
  }
  const auto wady = tool::EncodeWadyBytes(audio, 0, "test", {1});
  ASSERT_TRUE(wady) << wady.error();
  Bytes streamed = Entry(std::vector<std::int16_t>(4, archive::kKeyFrame), 50, 20, 15, *wady);
  WriteLe32(streamed.data() + 16, archive::kStreamedSoundSize);  // large enough to stream
  AnimationStage stage(
      {{"ONCE", Entry(std::vector<std::int16_t>(4, archive::kKeyFrame), 50, 20, 15, *wady)},
       {"STREAM", streamed}},
      /*sound=*/true);
  ASSERT_TRUE(stage.form->sound.available);
  auto& sound = stage.form->sound;
  for (const bool stream : {false, true}) {
    SCOPED_TRACE(stream ? "streamed" : "played once");
    bool slot_used = false;
    bool streaming = false;
    stage.observe = [&] {
      slot_used |= sound.slots[sound::kAnimationSoundSlot] != platform::kNoSoundBuffer;
      streaming |= sound.music.source == sound::MusicSourceKind::Animation;
    };
    stage.Play(stream ? "STREAM" : "ONCE", true);
    EXPECT_EQ(slot_used, !stream);
    EXPECT_EQ(streaming, stream);
    EXPECT_EQ(sound.slots[sound::kAnimationSoundSlot], platform::kNoSoundBuffer);
    EXPECT_EQ(sound.music.source, sound::MusicSourceKind::Stopped);
  }
}

}  // namespace
}  // namespace vrd::render
