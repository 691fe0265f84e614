/*
 * Checks the bottom message window from its fade template to the text drawn over it. Each test
 * starts a short script, sets form state by hand, then calls the window functions directly or runs
 * passes until a virtual time. Colour settings make the template, the template and the background
 * make the cached window picture, and that picture with glyphs on top reaches the shown screen.
 * Further cases cover hiding, switching layouts, the click marker, and how read marks end
 * skipping.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/screen_update.h"
#include "engine/text/message_window.h"
#include "engine/text/text.h"
#include "tests/engine/render/golden.h"
#include "tests/engine/text/text_test_support.h"

namespace vrd {
namespace {

using testing::EngineFixture;
using testing::GridRow;
using testing::Sjis;
using testing::StartScript;

// A composite with a diagonal colour ramp, so blends show in every byte.
void PaintRamp(render::Picture& picture) {
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      std::uint8_t* pixel = picture.Row(y) + 3 * x;
      // The divisors fit an 800 by 600 picture: x * 255 / 799 runs from 0 at the left edge to 255
      // at x = 799. A wider picture would pass 255 and wrap in the cast.
      pixel[0] = static_cast<std::uint8_t>(x * 255 / 799);
      pixel[1] = static_cast<std::uint8_t>(y * 255 / 599);
      // This byte steps by one between neighbours even where the two slower ramps repeat a value.
      pixel[2] = static_cast<std::uint8_t>((x + y) & 0xFF);
    }
  }
}

bool AreaEquals(const render::Picture& a, const render::Picture& b, int x, int y, int w, int h) {
  // Compares w pixels of three bytes in each row and stops at the first row that differs. Nothing
  // is clipped, so the rectangle has to lie inside both pictures.
  for (int row = y; row < y + h; ++row) {
    if (std::memcmp(a.Row(row) + 3 * x, b.Row(row) + 3 * x, static_cast<std::size_t>(w) * 3) != 0) {
      return false;
    }
  }
  return true;
}

TEST(MessageWindowTest, TemplateFadesInOverItsTopRowsFromTheColourSettings) {
  EngineFixture engine({{"MAIN", ""}});
  TForm1& form = StartScript(engine);
  form.config.txbg_r = 10;
  form.config.txbg_g = 20;
  form.config.txbg_b = 30;
  form.config.txbg_a = 200;
  text::BuildWindowTemplate(form);
  // The template is twice as high as the window: rows 0 to 199 hold the colour, rows 200 to 399
  // the opacity for the same window rows.
  const render::Picture& t = form.text.window_template;
  ASSERT_EQ(t.width, 800);
  ASSERT_EQ(t.height, 400);
  // Byte 0 of a pixel is blue and byte 2 is red, so txbg_b = 30 comes first.
  EXPECT_EQ(t.Row(150)[3 * 799 + 0], 30);
  EXPECT_EQ(t.Row(150)[3 * 799 + 2], 10);
  // Opacity climbs over 32 rows as 200 * (row - 200) / 32 with the fraction dropped: row 201 gives
  // 6, row 216 gives 100, row 231 gives 193, and from row 232 on it stays at 200.
  const struct {
    int row;
    int grey;
  } opacity[] = {{200, 0}, {201, 6}, {216, 100}, {231, 193}, {232, 200}, {399, 200}};
  for (const auto& o : opacity) EXPECT_EQ(t.Row(o.row)[0], o.grey) << o.row;
}

TEST(MessageWindowTest, WindowPictureIsTheBackgroundUnderTheTemplateAndIsCached) {
  EngineFixture engine({{"MAIN", ""}});
  TForm1& form = StartScript(engine);
  PaintRamp(form.screen.composite);
  // Dropped after painting, so that the next compose has to read the ramp and not a picture made
  // before it.
  text::InvalidateWindowCache(form);
  text::ComposeMessageWindow(form);
  const render::Picture& window = form.text.window_picture;
  ASSERT_EQ(window.height, 200);
  // Default colour black at opacity 100: dst * 155 / 256 at full opacity.
  const std::uint8_t below = form.screen.composite.Row(500)[3 * 10];
  // The window starts at screen row 400, so its row 100 lies over composite row 500, well past the
  // 32 fading rows. At x = 10 the ramp byte is 10 * 255 / 799 = 3, and 3 * 155 / 256 leaves 1.
  EXPECT_EQ(window.Row(100)[3 * 10], below * 155 / 256);
  testing::ExpectGoldenFrame("message_window_over_ramp", window);
  // A cached window ignores a new background until the cache is invalidated.
  form.screen.composite.Fill(0, 0, 0);
  text::ComposeMessageWindow(form);
  EXPECT_EQ(form.text.window_picture.Row(100)[3 * 10], below * 155 / 256);
  text::InvalidateWindowCache(form);
  text::ComposeMessageWindow(form);
  // 0 in place of 1 shows that the black fill was read this time.
  EXPECT_EQ(form.text.window_picture.Row(100)[3 * 10], 0);
}

TEST(MessageWindowTest, TypedTextAppearsInTheWindowOverItsBackground) {
  EngineFixture engine({{"MAIN", Sjis(">ミナ\n「流れ星って、本当に願いを叶えてくれると思う？」")}});
  TForm1& form = StartScript(engine);
  PaintRamp(form.screen.background_layer);
  render::UpdateScreen(form, 0);
  engine.RunUntil(1000);
  ASSERT_TRUE(form.flags.text_window_shown);
  // Outside the text the window is its background picture; the glyphs'
  // pixels differ from it where the text rows are (when a font is present).
  const render::Picture& pb = form.screen.pb;
  // Builds the expected screen without text: a copy of the shown one, with rows 400 to 599
  // replaced by the cached window picture.
  render::Picture window_only = form.screen.pb;
  for (int y = 0; y < 200; ++y) {
    std::memcpy(window_only.Row(400 + y), form.text.window_picture.Row(y), 800 * 3);
  }
  // The two text rows end at 432 + 35 and 473 + 35, so the band from 560 down must match with or
  // without a font.
  EXPECT_TRUE(AreaEquals(pb, window_only, 0, 560, 800, 40));
  if (form.text.glyphs.face) {
    EXPECT_FALSE(AreaEquals(pb, window_only, 48, 432, 96, 35));   // the name, row 0
    EXPECT_FALSE(AreaEquals(pb, window_only, 48, 473, 300, 35));  // the line, row 1
  }
  testing::ExpectGoldenFrame("message_window_layout_without_text", window_only);
}

TEST(MessageWindowTest, HidingFadesOutOver32FramesUnlessSkipping) {
  for (int skip : {0, 1}) {
    SCOPED_TRACE(skip);
    EngineFixture engine({{"MAIN", ""}});
    TForm1& form = StartScript(engine);
    form.flags.skip_state = skip;
    text::ShowMessageWindow(form);
    ASSERT_TRUE(form.flags.text_window_shown);
    // The closing call runs the whole fade before it returns and moves the virtual clock itself,
    // so no passes are needed between the two readings.
    const std::uint32_t start = engine.platform.TickCount();
    text::CommandWinClose(form);
    const std::uint32_t elapsed = engine.platform.TickCount() - start;
    EXPECT_FALSE(form.flags.text_window_shown);
    EXPECT_EQ(form.text.window_layout, text::kLayoutHidden);
    EXPECT_FALSE(form.flags.modal_busy);
    EXPECT_TRUE(form.text.page_cleared);
    if (skip == 0) {
      EXPECT_GE(elapsed, 310u);  // 256 / 8 frames of 10 ms
      EXPECT_LE(elapsed, 330u);
    } else {
      EXPECT_LE(elapsed, 1u);
    }
  }
}

// The second "*mode 1" changes nothing, so う joins い on the same page, while "*mode 2" goes back
// to the bottom window with an emptied page. Narration starts in row 1 at column 2 there, but in
// row 0 at column 0 on the full screen.
TEST(MessageWindowTest, ModeTogglesTheLayoutOnlyWhenTheNumberDiffers) {
  EngineFixture engine({{"MAIN", Sjis("あ\n*mode 1\nい\n*mode 1\nう\n*mode 2\nえ\n")}});
  TForm1& form = StartScript(engine);
  const struct {
    int s150;
    int layout;
    const char* row0;
    const char* row1;
  } expected[] = {
      {0, text::kLayoutBottomWindow, "", "__あ"},
      {1, text::kLayoutFullScreen, "い", ""},
      {1, text::kLayoutFullScreen, "い", "う"},
      {0, text::kLayoutBottomWindow, "", "__え"},
  };
  int fetched_text_lines = 0;
  std::string last_state;
  while (fetched_text_lines < 4 && engine.platform.TickCount() < 10000) {
    shell::RunOnePass(form);
    const std::string state = GridRow(form, 0) + "|" + GridRow(form, 1);
    // Passes that change neither row, and moments when both are empty, do not count as a typed
    // line.
    if (state == last_state || state == "|") continue;
    last_state = state;
    const auto& e = expected[fetched_text_lines++];
    SCOPED_TRACE(fetched_text_lines);
    EXPECT_EQ(form.values.table.S(150), e.s150);
    EXPECT_EQ(form.text.window_layout, e.layout);
    EXPECT_EQ(GridRow(form, 0), e.row0);
    EXPECT_EQ(GridRow(form, 1), e.row1);
  }
  // Catches a line that did not show before the 10000 ms limit, whose checks the loop would
  // otherwise leave out silently.
  EXPECT_EQ(fetched_text_lines, 4);
}

TEST(MessageWindowTest, ClickWaitMarkerCyclesEvery32Ticks) {
  EngineFixture engine({{"MAIN", Sjis("あ\n=")}});
  TForm1& form = StartScript(engine);
  engine.RunUntil(200);
  ASSERT_EQ(form.flags.wait_kind, 2);
  // 384 pixels are 16 frames of 24, and at two ticks per frame a cycle takes 32 ticks.
  ASSERT_EQ(form.text.click_strip.width, 384);  // the marker made in code
  form.text.click_frame = 0;
  std::vector<render::Picture> shown;
  for (int tick = 0; tick < 34; ++tick) {
    text::AnimateClickWait(form);
    // Copied after the marker moved, so index i holds the screen of tick i + 1.
    shown.push_back(form.screen.pb);
  }
  auto same = [&](int a, int b) { return AreaEquals(shown[a], shown[b], 752, 562, 24, 24); };
  EXPECT_TRUE(same(0, 1));    // ticks 1 and 2 show frame 1
  EXPECT_FALSE(same(1, 2));   // tick 3 shows frame 2
  EXPECT_TRUE(same(30, 31));  // ticks 31 and 32 show frame 0
  EXPECT_TRUE(same(0, 32));   // tick 33 starts the next cycle
}

TEST(MessageWindowTest, SkippingStopsAtUnreadTextWhenSeenIsOn) {
  for (int seen : {1, 0}) {
    SCOPED_TRACE(seen);
    EngineFixture engine(
        {{"MAIN", Sjis("*mark 5\n既読\n\\\n*mark 6\n未読\n\\\n*mark 7\n最後\n\\")}});
    TForm1& form = StartScript(engine);
    form.config.seen = seen;
    // Each mark has one bit: bit 5 of the first word covers mark 5, and marks 6 and 7 stay unread.
    form.values.read_marks[0] = 1u << 5;  // mark 5 was read in an earlier run
    form.flags.skip_state = 1;
    form.values.table.S(60) = 1;
    // Auto-play stays off, so that only skipping can pass a wait.
    form.values.table.S(26) = 0;
    engine.RunUntil(2000);
    // The page of mark 5 is passed, then mark 6 ends the skipping and its page waits as usual.
    if (seen == 1) {
      EXPECT_EQ(form.flags.skip_state, 0);
      EXPECT_FALSE(form.text.current_text_read);
      EXPECT_EQ(form.flags.wait_kind, 1);
      EXPECT_EQ(GridRow(form, 1), "__未読");
    } else {
      // Every wait passed at once, to the end of the script.
      EXPECT_EQ(form.flags.skip_state, 1);
      EXPECT_EQ(form.flags.wait_kind, 0);
      EXPECT_EQ(form.script.script_pos, form.script.script_size);
    }
  }
}

TEST(MessageWindowTest, AnUnreadMarkEndsSkippingButNotAutoPlay) {
  EngineFixture engine({{"MAIN", Sjis("*mark 9\n未読\n\\")}});
  TForm1& form = StartScript(engine);
  form.flags.skip_state = 1;
  // Auto-play runs at speed 4 beside skipping. The unread mark has to clear the one and leave the
  // other's speed alone.
  form.values.table.S(26) = 4;
  engine.RunUntil(300);
  EXPECT_EQ(form.flags.skip_state, 0);
  EXPECT_EQ(form.values.table.S(26), 4);
}

}  // namespace
}  // namespace vrd
