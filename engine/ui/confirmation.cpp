// The yes/no band drawn across the picture before an action that loses
// progress, and the actions behind its "はい".
#include <string>

#include "engine/persist/persist.h"
#include "engine/render/copy_area.h"
#include "engine/render/pixel_ops_kernels.h"
#include "engine/render/screen.h"
#include "engine/script/script_loader.h"
#include "engine/shell/tform1.h"
#include "engine/sound/music.h"
#include "engine/text/glyphs.h"
#include "engine/text/message_window.h"
#include "engine/text/system_text.h"
#include "engine/ui/choice_view.h"
#include "engine/ui/ui.h"
#include "platform/text_codec.h"

namespace vrd::ui {
namespace {

// The band covers screen rows 150 to 237. Its answer row 44 therefore lies at screen row 194,
// which is kYesTop, so moving the band or the answers means moving the hit box too.
constexpr int kBandTop = 150;
constexpr int kBandHeight = 88;
// Rows of the soft edge at the top and the bottom of the band.
constexpr int kEdgeRows = 16;
// Row 0 gets level 255 and row 15 gets 75. One more step gives 255 - 12 * 16 = 63, which is
// kMiddleLevel, so the edge meets the middle without a jump.
constexpr int kEdgeStep = 12;
constexpr int kMiddleLevel = 63;
constexpr int kTextHeight = text::PointsToPixels(24);

constexpr int kQuestionY = 12;
constexpr int kAnswerY = 44;
constexpr int kYesX = 300;
constexpr int kNoX = 390;
// Where "はい" takes the pointer, on the screen.
constexpr int kYesLeft = 300;
constexpr int kYesRight = 369;
constexpr int kYesTop = 194;
constexpr int kYesBottom = 223;

constexpr text::Rgb kWhite{255, 255, 255};
constexpr text::Rgb kGrey{128, 128, 128};
constexpr text::Rgb kYellow{255, 255, 0};

const char* QuestionUtf8(std::int32_t kind) {
  // Any kind but quick load gets the title question, so a new kind needs its own text here and its
  // own branch in ConfirmationClick.
  return kind == shell::kConfirmQuickLoad ? "クイックロードしますか？" : "タイトルへ戻りますか？";
}

void CopyRows(const render::Picture& from, int from_y, render::Picture& to, int to_y, int rows) {
  render::CopyArea(from, 0, from_y, to, 0, to_y, render::kScreenWidth, rows);
}

void Darken(render::Picture& band) {
  const render::PixelKernels& kernels = render::ActiveKernels();
  for (int y = 0; y < band.height; ++y) {
    // The distance to the nearer end: rows 0 and 87 both give 0, so top and bottom fade alike.
    const int edge = std::min(y, band.height - 1 - y);
    const int level = edge < kEdgeRows ? 255 - kEdgeStep * edge : kMiddleLevel;
    std::uint8_t* row = band.Row(y);
    kernels.scale_brightness(row, level, row, band.stride());
  }
}

// The two answers at the band's row `y` of `target`, the highlighted one yellow.
void DrawAnswers(TForm1& form, render::Picture& target, int y) {
  // The row counts in the target's own coordinates: 44 for a band-sized picture, 194 for the
  // full-screen ones.
  const bool yes = form.ui.yes_highlighted;
  text::DrawTextAt(form, target, kYesX, y, platform::Utf8ToCp932Lossy("はい"), kTextHeight,
                   yes ? kYellow : kGrey, form.ui.band_glyphs);
  text::DrawTextAt(form, target, kNoX, y, platform::Utf8ToCp932Lossy("いいえ"), kTextHeight,
                   yes ? kGrey : kYellow, form.ui.band_glyphs);
}

void LoadQuickSaveSlot(TForm1& form) {
  persist::QuickLoad(form);
}

}  // namespace

void AskConfirmation(TForm1& form, std::int32_t kind) {
  render::Screen& screen = form.screen;
  UiState& ui = form.ui;
  // The two screen pictures are saved apart because ConfirmationClick gives each its own rows
  // back; one shared copy would wipe out any difference between them.
  ui.band_saved.Resize(render::kScreenWidth, kBandHeight);
  CopyRows(screen.display_buffer, kBandTop, ui.band_saved, 0, kBandHeight);
  ui.band_saved_surface.Resize(render::kScreenWidth, kBandHeight);
  CopyRows(screen.pb, kBandTop, ui.band_saved_surface, 0, kBandHeight);
  ui.band_darkened = ui.band_saved;
  LockPanel(form, true);
  Darken(ui.band_darkened);
  const std::string question = platform::Utf8ToCp932Lossy(QuestionUtf8(kind));
  const int width = text::MeasureText(form, question, kTextHeight);
  text::DrawTextAt(form, ui.band_darkened, (render::kScreenWidth - width) / 2, kQuestionY, question,
                   kTextHeight, kWhite, ui.band_glyphs);
  // The question opens on "いいえ", so a click before the pointer has reached "はい" only closes the
  // band.
  ui.yes_highlighted = false;
  form.flags.confirm_pending = kind;
  // The answers go on a copy. The kept band holds the question but no answers, because
  // ConfirmationHover lays it down again under newly coloured ones.
  render::Picture shown = ui.band_darkened;
  DrawAnswers(form, shown, kAnswerY);
  CopyRows(shown, 0, screen.display_buffer, kBandTop, kBandHeight);
  CopyRows(shown, 0, screen.pb, kBandTop, kBandHeight);
  render::PresentPB(form);
}

std::vector<HoverTarget> ConfirmationTargets() {
  // "いいえ" is anywhere but "はい"; its words stand as far right of kNoX as
  // "はい" of kYesX.
  const int x = (kYesLeft + kYesRight) / 2;
  // With these numbers "はい" is aimed at (334, 208) and "いいえ" 90 pixels further right, at (424,
  // 208).
  const int y = (kYesTop + kYesBottom) / 2;
  return {{x, y}, {x + kNoX - kYesX, y}};
}

void ConfirmationHover(TForm1& form, int x, int y) {
  UiState& ui = form.ui;
  // Both ends count, so the box is 70 by 30 pixels.
  const bool yes = x >= kYesLeft && x <= kYesRight && y >= kYesTop && y <= kYesBottom;
  if (yes == ui.yes_highlighted) return;
  ui.yes_highlighted = yes;
  // The answers are drawn again over the darkened band, so no trace of the
  // other colour stays at the edges of the letters.
  render::Screen& screen = form.screen;
  // The 88 - 44 = 44 rows from the answers down are replaced, screen rows 194 to 237; the question
  // above them stays as drawn.
  const int rows = kBandHeight - kAnswerY;
  for (render::Picture* target : {&screen.pb, &screen.display_buffer}) {
    CopyRows(ui.band_darkened, kAnswerY, *target, kBandTop + kAnswerY, rows);
    DrawAnswers(form, *target, kBandTop + kAnswerY);
  }
  render::PresentPB(form);
}

// The click position is not used: the answer is whatever the last ConfirmationHover left in
// yes_highlighted. The right button means no, whatever is highlighted.
void ConfirmationClick(TForm1& form, bool right_button, int /*x*/, int /*y*/) {
  UiState& ui = form.ui;
  render::Screen& screen = form.screen;
  CopyRows(ui.band_saved, 0, screen.display_buffer, kBandTop, kBandHeight);
  CopyRows(ui.band_saved_surface, 0, screen.pb, kBandTop, kBandHeight);
  render::PresentPB(form);
  ui.band_saved = {};
  ui.band_saved_surface = {};
  ui.band_darkened = {};
  LockPanel(form, false);
  // The kind is copied before it is cleared, and the clearing comes before the action, so the load
  // or the title starts with no question pending and the picture already restored.
  const std::int32_t kind = form.flags.confirm_pending;
  form.flags.confirm_pending = shell::kConfirmNone;
  if (right_button || !ui.yes_highlighted) return;
  ui.yes_highlighted = false;
  if (kind == shell::kConfirmQuickLoad) {
    LoadQuickSaveSlot(form);
  } else if (kind == shell::kConfirmReturnToTitle) {
    ReturnToTitle(form);
  }
}

void ReturnToTitle(TForm1& form) {
  auto& s = form.values.table;
  s.S(sys::kTitleScratch) = 0;
  sound::RequestMusic(form, 0);
  RefreshButtonPanel(form);
  if (form.flags.choice_wait == shell::kChoiceTree) {
    // The scenario tree draws over the screen; the title script redraws it.
    form.flags.choice_wait = shell::kChoiceNone;
  }
  form.ui.recollection_entries_shown = false;
  // This has to be tested before choice_wait is cleared further down, or the caption list would
  // stay in the picture.
  if (form.flags.choice_wait == shell::kChoiceCaptionList) {
    form.screen.display_buffer = form.screen.previous_screen;
    RestoreAfterChoice(form);
  }
  text::HideMessageWindow(form);
  form.script.call_depth = 0;
  constexpr const char* kTitleScript = "STITLE";
  form.script.script_name = kTitleScript;
  script::LoadScript(form, kTitleScript, script::ScriptTarget::Running);
  // The choice, its options and the wait are cleared after the load, so nothing the abandoned
  // scene was waiting for holds up the title script.
  form.flags.choice_wait = shell::kChoiceNone;
  form.script.choices.count = 0;
  form.script.choices.hovered = 0;
  form.flags.wait_kind = shell::kWaitNone;
  form.flags.run_mode = shell::kModeScript;
}

}  // namespace vrd::ui
