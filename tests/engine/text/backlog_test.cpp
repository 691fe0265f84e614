/*
 * Checks the two ways of looking back over shown text: the scrolling list of log lines and the
 * page-by-page view of filed pages. The first cases call the log, ring, description and scroll
 * arithmetic directly. The later ones start a scripted engine, advance its clock with RunUntil,
 * send mouse, wheel and key events to the form and read its state. The page view reaches only
 * pages already filed at a "\" wait, so those cases play the script forward first.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/layers.h"
#include "engine/sound/sound.h"
#include "engine/text/backlog_view.h"
#include "engine/text/system_text.h"
#include "engine/text/text.h"
#include "engine/text/text_log.h"
#include "tests/engine/sound/ogg_encoder.h"
#include "tests/engine/text/text_test_support.h"

namespace vrd {
namespace {

using testing::EngineFixture;
using testing::Sjis;
using testing::StartScript;

std::string Numbered(const char* prefix, int n) {
  return prefix + std::to_string(n);
}

TEST(TextLogTest, KeepsTheNewest200LinesAndNeverOverrunsALine) {
  text::TextLog log;
  for (int i = 0; i < 205; ++i) {
    log.Append(Numbered("line ", i));
    log.NewLine();
  }
  EXPECT_EQ(log.count(), 200);
  EXPECT_EQ(log.Line(0), "line 5");
  EXPECT_EQ(log.Line(199), "line 204");
  EXPECT_EQ(log.Line(200), "");
  EXPECT_EQ(log.write_position(), 200 * text::kLogLineBytes);

  // A line takes 69 bytes and its terminator; a character that would not fit
  // whole is left out rather than split.
  log.Append(std::string(68, 'a'));
  // The 68 bytes already there leave room for one, so this two-byte character is dropped, "b"
  // still fits as byte 69 and "c" is dropped.
  log.Append("\x82\xa0");
  log.Append("b");
  log.Append("c");
  EXPECT_EQ(log.Line(200), std::string(68, 'a') + "b");
}

// Pages 20 to 24 overwrite slots 0 to 4, so slot 4 holds page 24 while slot 5 still holds page 5.
// SlotOf(-1) must wrap to 19, which a plain % in C++ would not give.
TEST(PageRingTest, FilesIntoTwentySlotsAndKeepsTheStoredWidths) {
  text::PageRing ring;
  for (int page = 0; page < 25; ++page) {
    text::FiledPage filed;
    filed.pictures = Numbered("A", page);
    filed.voices = std::string(300, 'v');
    ring.File(std::move(filed));
  }
  EXPECT_EQ(ring.filed, 25);
  EXPECT_EQ(text::PageRing::SlotOf(24), 4);
  EXPECT_EQ(text::PageRing::SlotOf(-1), 19);
  EXPECT_EQ(ring.pages[4].pictures, "A24");
  EXPECT_EQ(ring.pages[5].pictures, "A5");
  EXPECT_EQ(ring.pages[4].voices.size(), text::kVoiceListBytes - 1);
  EXPECT_EQ(text::FirstVoice("V1 V2 "), "V1");
  EXPECT_EQ(text::FirstVoice(std::string(200, 'x')).size(), 128u);
}

// The centre flag takes its picture from the second name, as the left flag does. A description
// lists only what is shown, so the way back is checked by describing the parsed names again, not
// by comparing them with the originals.
TEST(PageRingTest, PictureDescriptionNamesWhatTheLayerFlagsShow) {
  const std::array<std::string, 3> names{"Abg", "Bleft", "Bright"};
  const struct {
    int flags;
    const char* description;
  } cases[] = {
      {render::kLayerNone, "Abg"},
      {render::kLayerLeft, "Abg,Bleft"},
      {render::kLayerRight, "Abg,Bright"},
      {render::kLayerLeft | render::kLayerRight, "Abg,Bleft,Bright"},
      {render::kLayerCentre, "Abg,Bleft"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::DescribePictures(names, c.flags), c.description) << c.flags;
    const auto back = text::PicturesOfDescription(c.description, c.flags);
    EXPECT_EQ(text::DescribePictures(back, c.flags), c.description) << c.flags;
  }
}

// The list shows 29 lines, so 200 lines allow offsets 0 to 171. The offset counts back from the
// newest line: at 100 the first line is 171 - 100 = 71. The thumb's top goes from 530 at offset 0
// to 30 at the maximum, here 530 - 500 * 100 / 171 = 238, and is -1 when nothing scrolls.
TEST(BacklogViewTest, OffsetRangeAndThumbFollowTheLineCount) {
  const struct {
    int count;
    int offset;
    int max_offset;
    int first_line;
    int thumb_top;
  } cases[] = {
      {0, 0, 0, 0, -1},        {29, 0, 0, 0, -1},      {30, 0, 1, 1, 530},       {30, 1, 1, 0, 30},
      {200, 0, 171, 171, 530}, {200, 171, 171, 0, 30}, {200, 100, 171, 71, 238},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::MaxBacklogOffset(c.count), c.max_offset) << c.count;
    EXPECT_EQ(text::FirstBacklogLine(c.count, c.offset), c.first_line) << c.count;
    EXPECT_EQ(text::BacklogThumbTop(c.count, c.offset), c.thumb_top) << c.count << "/" << c.offset;
  }
  EXPECT_EQ(text::ClampBacklogOffset(500, 200), 171);
  EXPECT_EQ(text::ClampBacklogOffset(-4, 200), 0);
  // Dragging the thumb: y 40 is the oldest end, 540 and below the newest.
  const struct {
    int y;
    int offset;
  } drags[] = {{0, 171}, {40, 171}, {290, 85}, {540, 0}, {600, 0}};
  // The pointer range of 40 to 540 is the thumb's range shifted by 10; y 290 is halfway, and half
  // of 171 is cut to 85.
  for (const auto& d : drags) EXPECT_EQ(text::BacklogOffsetAtThumb(200, d.y), d.offset) << d.y;
  EXPECT_EQ(text::BacklogOffsetAtThumb(10, 40), 0);
}

TEST(BacklogViewTest, KeptGlyphsDrawAsFreshOnesAndFollowTheWeight) {
  EngineFixture engine({{"MAIN", "*sleep 100000"}});
  TForm1& form = StartScript(engine);
  if (!form.text.glyphs.face) GTEST_SKIP() << "no Japanese font installed";
  // One memo serves all three passes, so a glyph kept at one weight must not be drawn at the
  // other, even on returning to the first weight.
  text::GlyphMemo memo;
  for (const int bold : {0, 1, 0}) {
    form.config.font_bold = bold;
    render::Picture fresh;
    fresh.Resize(200, 30);
    render::Picture kept = fresh;
    text::DrawTextAt(form, fresh, 4, 4, Sjis("星見の丘"), 20, {255, 255, 255});
    text::DrawTextAt(form, kept, 4, 4, Sjis("星見の丘"), 20, {255, 255, 255}, memo);
    EXPECT_EQ(kept.pixels, fresh.pixels) << bold;
  }
}

// A voiced scene: each page is filed at its "\" wait.
class VoicedScene {
 public:
  VoicedScene() : engine({{"MAIN", Script()}}) {
    testing::WriteFile(engine.folder.path() / "mg_ogg1.vrd",
                       testing::ArchiveBytes({{"V1", testing::EncodeOggTone(22050, 1.0)},
                                              {"V2", testing::EncodeOggTone(22050, 1.0)}},
                                             false));
    engine.platform.SetSoundOutput(true);
    form = &StartScript(engine);
    sound::InitSound(*form);
    // Clicked through every page up to the last, which stays on screen.
    for (int click = 0; click < 200 && form->text.filed_pages.filed < kPages; ++click) {
      engine.RunUntil(engine.platform.TickCount() + 300);
      if (form->flags.wait_kind != shell::kWaitNone) {
        form->PBMouseDown(platform::MouseButton::Left, {}, 400, 300);
      }
    }
    engine.RunUntil(engine.platform.TickCount() + 300);
  }

  // 20 pages of two lines, then one page for each voice.
  static constexpr int kPages = 22;
  static std::string Script() {
    std::string script = "*win_open\n";
    for (int line = 0; line < 40; ++line) {
      script += Sjis("行" + std::to_string(line)) + "\n";
      // Every odd line ends a page, so 40 lines make pages 0 to 19; the voices follow on pages 20
      // and 21.
      if (line % 2 == 1) script += "\\\n";
    }
    script += "*voice V1\n" + Sjis("声の行") + "\n\\\n*voice V2\n" + Sjis("二つ目") + "\n\\\n";
    return script;
  }

  EngineFixture engine;
  TForm1* form = nullptr;
};

TEST(BacklogTest, ListsTheLogWithVoiceIconsScrollsAndPlaysAgain) {
  VoicedScene scene;
  TForm1& form = *scene.form;
  ASSERT_EQ(form.text.filed_pages.filed, VoicedScene::kPages);
  const render::Picture before = form.screen.display_buffer;
  const int count = form.text.log.count();
  ASSERT_GE(count, 44);

  form.FormKeyPress('\b');
  ASSERT_TRUE(form.flags.backlog_open);
  EXPECT_TRUE(form.input.panel_locked);
  const auto& view = form.text.backlog;
  // The newest lines at the bottom: the second voice's marker is among them.
  int voice_row = -1;
  for (int row = 0; row < text::kBacklogRows; ++row) {
    if (view.row_voices[static_cast<std::size_t>(row)] == "V2") voice_row = row;
  }
  ASSERT_GE(voice_row, 1);
  // A voice left over from play is stopped, so the check below depends on the click. Rows are 19
  // pixels high from y 10, and the extra 5 puts the click inside the row.
  sound::StopVoice(form);
  form.PBMouseDown(platform::MouseButton::Left, {}, 160, 10 + 19 * voice_row + 5);
  EXPECT_TRUE(sound::IsVoicePlaying(form));

  form.FormMouseWheel({}, 120, 0, 0);
  EXPECT_EQ(view.offset, text::kBacklogWheelLines);
  form.PBMouseDown(platform::MouseButton::Left, {}, 700, 15);  // the up arrow
  EXPECT_EQ(view.offset, text::kBacklogWheelLines + text::kBacklogArrowLines);
  form.PBMouseDown(platform::MouseButton::Left, {}, 700, 40);  // the top of the bar
  form.PBMouseMove({}, 700, 600);                              // dragged to the bottom
  EXPECT_EQ(view.offset, 0);
  form.PBMouseUp(platform::MouseButton::Left, {}, 700, 600);
  // With the button released a move must not drag: y 40 would otherwise send the offset to the
  // oldest end.
  form.PBMouseMove({}, 700, 40);
  EXPECT_EQ(view.offset, 0);

  form.PBMouseDown(platform::MouseButton::Right, {}, 400, 300);
  EXPECT_FALSE(form.flags.backlog_open);
  EXPECT_FALSE(form.input.panel_locked);
  EXPECT_EQ(form.screen.display_buffer.pixels, before.pixels);
}

TEST(BacklogTest, PageBacklogStepsThroughFiledPagesAndReturnsToPlay) {
  VoicedScene scene;
  TForm1& form = *scene.form;
  const auto& s = form.values.table;
  form.FormMouseWheel({}, 120, 0, 0);
  ASSERT_EQ(form.flags.run_mode, shell::kModeBacklog);
  // The page shown is filed - back, here 22 - 2 = 20. A back of 1 would be the page already on
  // screen, so the view opens at 2.
  EXPECT_EQ(form.text.page_backlog.back, 2);
  EXPECT_TRUE(sound::IsVoicePlaying(form));  // the page of "V1"
  for (int step = 0; step < 25; ++step) form.FormKeyDown(platform::Key::Left, {});
  EXPECT_EQ(form.text.page_backlog.back, text::kPageBacklogDeepest);
  for (int step = 0; step < 18; ++step) {
    form.PBMouseDown(platform::MouseButton::Left, {}, 400, 300);
  }
  EXPECT_EQ(form.text.page_backlog.back, 2);
  sound::StopVoice(form);
  form.FormMouseWheel({}, -120, 0, 0);  // newer than back 2 closes
  EXPECT_EQ(form.flags.run_mode, shell::kModeScript);
  EXPECT_TRUE(sound::IsVoicePlaying(form));  // the newest page's voice once more
  EXPECT_EQ(s.S(sys::kLayerFlags), 0);
}

TEST(BacklogTest, PageBacklogNeedsTwoFiledPagesAndGoesNoFurtherThanFiled) {
  EngineFixture engine({{"MAIN", Sjis("*win_open\n一頁\n\\\n二頁\n\\\n三頁\n\\")}});
  TForm1& form = StartScript(engine);
  engine.RunUntil(1000);
  ASSERT_EQ(form.text.filed_pages.filed, 1);
  form.FormKeyDown(platform::Key::Left, {});
  EXPECT_EQ(form.flags.run_mode, shell::kModeScript);
  for (int page = 0; page < 2; ++page) {
    form.PBMouseDown(platform::MouseButton::Left, {}, 400, 300);
    engine.RunUntil(engine.platform.TickCount() + 1000);
  }
  ASSERT_EQ(form.text.filed_pages.filed, 3);
  form.FormKeyDown(platform::Key::Left, {});
  form.FormKeyDown(platform::Key::Left, {});
  // The first press opens at 2, the second goes to 3 and the third is held there, since only three
  // pages are filed.
  form.FormKeyDown(platform::Key::Left, {});
  EXPECT_EQ(form.flags.run_mode, shell::kModeBacklog);
  EXPECT_EQ(form.text.page_backlog.back, 3);  // page 0, the oldest
}

}  // namespace
}  // namespace vrd
