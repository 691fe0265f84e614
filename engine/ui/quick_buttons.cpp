// The column of quick buttons at the right end of the message window (skip,
// auto, quick save, quick load, backlog) and, while auto play runs, the
// auto-speed bar in its place.
#include <algorithm>
#include <array>
#include <optional>

#include "engine/persist/persist.h"
#include "engine/picture/picture_loader.h"
#include "engine/render/copy_area.h"
#include "engine/render/pixel_ops.h"
#include "engine/render/screen.h"
#include "engine/shell/tform1.h"
#include "engine/ui/ui.h"

namespace vrd::ui {
namespace {

// The bar: its place on the screen and inside the window picture.
constexpr int kPanelX = 750;
// Screen row 440 and window row 40 are the same place, so the window picture's top lies at screen
// row 400. The two values must move together.
constexpr int kPanelScreenY = 440;
constexpr int kPanelWindowY = 40;
constexpr int kPanelWidth = 48;
constexpr int kPanelHeight = 125;
// 48 pixels of three bytes make 144 bytes, or 18 groups of eight.
constexpr int kPanelGroups = kPanelWidth * 3 / 8;

// Each button's strip in the sheet: mask, normal look, highlighted look.
constexpr int kButtonHeight = 18;
constexpr int kMaskRow = 0;
constexpr int kNormalRow = 18;
constexpr int kLitRow = 36;
constexpr int kSheetRows = 54;
// Where the bar's empty look sits in the sheet.
constexpr int kSheetPanelX = 48;

// The numbers choose the script value that holds a button's state, as StateValue computes it.
// Number 3 has no button, and the gap must stay or the later buttons would read the wrong state.
enum ButtonNumber : int {
  kNoButton = 0,
  kSkip = 1,
  kAuto = 2,
  kQuickSave = 4,
  kQuickLoad = 5,
  kBacklog = 6,
};

// Buttons stand 25 rows apart and are 18 high, leaving seven rows between them that belong to
// none.
struct QuickButton {
  int number;  // the index + 1
  int x;       // inside the bar
  int y;
  int sheet_x;
};

// The slots of the eight-entry table that hold a button, in table order (the
// hit test takes the first that matches).
constexpr std::array<QuickButton, 5> kButtons = {{
    {kSkip, 0, 25, 96},
    {kAuto, 0, 50, 48},
    {kQuickSave, 0, 75, 144},
    {kQuickLoad, 0, 100, 192},
    {kBacklog, 0, 0, 0},
}};

int StateValue(int number) {
  return sys::kFirstQuickButton + number - 1;
}

bool Hidden(std::int32_t state) {
  return (state & sys::kButtonHidden) != 0;
}

bool Lit(std::int32_t state) {
  return state == 1 || state == 2;
}

bool ReplayingScene(const TForm1& form) {
  return form.script.replay_origin != 0;
}

// Skipping is withheld when the player has chosen to stop at unread text and the current text has
// not been read.
bool SkipHiddenForUnreadText(const TForm1& form) {
  return form.config.seen != 0 && !form.text.current_text_read;
}

// The states the game state and the text impose before each drawing.
void UpdateStates(TForm1& form) {
  auto& s = form.values.table;
  const std::int32_t game_state = s.S(sys::kGameState);
  std::int32_t& skip = s.S(sys::kSkipButton);
  // Only the hidden bit is touched, so a highlight already in the state survives the update.
  skip = SkipHiddenForUnreadText(form) ? (skip | sys::kButtonHidden) : (skip & ~sys::kButtonHidden);
  const auto bar = [&](std::int32_t& state, bool barred) {
    state = barred ? (state | sys::kButtonDisabled) : (state & ~sys::kButtonHidden);
  };
  bar(s.S(sys::kQuickSaveButton), game_state >= sys::kStateSaveBarred);
  bar(s.S(sys::kQuickLoadButton), game_state >= sys::kStateSaveLoadBarred);
  // This follows the two calls above because their unbarred branch clears the hidden bit; done
  // earlier, a replay would show both buttons again.
  if (ReplayingScene(form)) {
    s.S(sys::kQuickSaveButton) |= sys::kButtonHidden;
    s.S(sys::kQuickLoadButton) |= sys::kButtonHidden;
  }
}

using render::CopyArea;

// Starts every drawing from the stored background. Blending over the previous panel would let old
// highlights show through the masks.
void PanelFromBacking(TForm1& form) {
  render::Picture& panel = form.ui.quick_panel;
  const render::Picture& backing = form.text.quick_button_backing;
  if (panel.width != kPanelWidth || panel.height != kPanelHeight) {
    panel.Resize(kPanelWidth, kPanelHeight);
  }
  CopyArea(backing, 0, 0, panel, 0, 0, kPanelWidth, kPanelHeight);
}

// Lays one button over the panel through its mask, in place. A blend spans the full panel width,
// so button.x has to stay 0; anything more would run past the panel's row. A sheet too small for
// the strip draws nothing.
void BlendButton(render::Picture& panel, const render::Picture& sheet, const QuickButton& button,
                 int look_row) {
  if (sheet.width < button.sheet_x + kPanelWidth || sheet.height < kSheetRows) return;
  for (int r = 0; r < kButtonHeight; ++r) {
    std::uint8_t* out = panel.Row(button.y + r) + 3 * button.x;
    const std::size_t at = 3 * static_cast<std::size_t>(button.sheet_x);
    render::MaskedBlend(out, sheet.Row(look_row + r) + at, kPanelGroups,
                        sheet.Row(kMaskRow + r) + at, out);
  }
}

// The window picture takes the panel even while the text window is hidden, but the screen pictures
// take it only while it is shown. Only kToScreenAndWindow reaches pb and presents it; the
// remaining target stops at display_buffer.
void PanelToTargets(TForm1& form, QuickButtonTarget target) {
  const render::Picture& panel = form.ui.quick_panel;
  render::Screen& screen = form.screen;
  const bool shown = form.flags.text_window_shown != 0;
  if (target != kToWindowPicture && shown) {
    CopyArea(panel, 0, 0, screen.display_buffer, kPanelX, kPanelScreenY, kPanelWidth, kPanelHeight);
  }
  if (target == kToWindowPicture || target == kToScreenAndWindow) {
    CopyArea(panel, 0, 0, form.text.window_picture, kPanelX, kPanelWindowY, kPanelWidth,
             kPanelHeight);
    // A valid cached window gets the same pixels, so it does not keep an outdated bar.
    if (form.text.window_cache_valid) {
      CopyArea(panel, 0, 0, form.text.window_cache, kPanelX, kPanelWindowY, kPanelWidth,
               kPanelHeight);
    }
  }
  if (target == kToScreenAndWindow && shown) {
    CopyArea(panel, 0, 0, screen.pb, kPanelX, kPanelScreenY, kPanelWidth, kPanelHeight);
    render::PresentPB(form);
  }
}

bool BarDrawable(const TForm1& form) {
  return form.flags.run_mode == shell::kModeScript && form.flags.effect_busy == 0 &&
         form.values.table.S(sys::kFullScreenText) == 0;
}

// Hover and clicks reach the bar only in the bottom window with the bar shown.
bool BarTakesPointer(const TForm1& form) {
  const auto& s = form.values.table;
  return s.S(sys::kFullScreenText) == 0 && s.S(sys::kQuickButtonsHidden) == 0 &&
         form.flags.text_window_shown != 0 && form.flags.run_mode == shell::kModeScript;
}

int ButtonAt(const TForm1& form, int x, int y) {
  for (const QuickButton& button : kButtons) {
    const int left = kPanelX + button.x;
    const int top = kPanelScreenY + button.y;
    // The right and bottom ends are exclusive: skip takes columns 750 to 797 and rows 465 to 482.
    if (x < left || x >= left + kPanelWidth || y < top || y >= top + kButtonHeight) continue;
    // A button withheld by these rules counts as empty space, whatever its state value says at the
    // moment.
    if (button.number == kSkip && SkipHiddenForUnreadText(form)) return kNoButton;
    if ((button.number == kQuickSave || button.number == kQuickLoad) && ReplayingScene(form)) {
      return kNoButton;
    }
    return button.number;
  }
  return kNoButton;
}

void MakeDefaultSheet(render::Picture& sheet) {
  // Plain grey buttons, a lighter grey when highlighted: enough to play a
  // game that brings no sheet of its own.
  sheet.Resize(240, kPanelHeight);
  for (int y = 0; y < kButtonHeight; ++y) {
    for (int x = 0; x < sheet.width; ++x) {
      // A border of two columns at the sides and one row at top and bottom gets mask 0, which
      // separates neighbouring buttons.
      const bool inside = (x % kPanelWidth) >= 2 && (x % kPanelWidth) < kPanelWidth - 2 && y >= 1 &&
                          y < kButtonHeight - 1;
      const std::uint8_t mask = inside ? 200 : 0;
      std::uint8_t* m = sheet.Row(kMaskRow + y) + 3 * x;
      std::uint8_t* normal = sheet.Row(kNormalRow + y) + 3 * x;
      std::uint8_t* lit = sheet.Row(kLitRow + y) + 3 * x;
      for (int c = 0; c < 3; ++c) {
        m[c] = mask;
        normal[c] = 96;
        lit[c] = 200;
      }
    }
  }
}

}  // namespace

void CreateQuickButtonPictures(TForm1& form) {
  UiState& ui = form.ui;
  // A sheet that loads but is too small for all five strips is replaced as well, so the later
  // blends can count on 240 by 54 pixels.
  if (!archive::LoadPicture(form.archives, "sys_qbtn", ui.quick_sheet) ||
      ui.quick_sheet.width < 240 || ui.quick_sheet.height < kSheetRows) {
    MakeDefaultSheet(ui.quick_sheet);
  }
  ui.quick_panel.Resize(kPanelWidth, kPanelHeight);
  // The sheet may be as short as 54 rows, so the copy is cut to the rows it has.
  CopyArea(ui.quick_sheet, kSheetPanelX, 0, ui.quick_panel, 0, 0, kPanelWidth,
           std::min(kPanelHeight, ui.quick_sheet.height));
  // Without a bar the auto play runs unseen; a missing picture draws nothing.
  archive::LoadPicture(form.archives, "AUTO_BAR", ui.auto_bar);
  archive::LoadPicture(form.archives, "AUTO_CR", ui.auto_marker);
}

void DrawQuickButtons(TForm1& form, QuickButtonTarget target) {
  if (!BarDrawable(form)) return;
  auto& s = form.values.table;
  // A nonzero speed means auto play is running, and its bar takes the place of the buttons.
  if (s.S(sys::kAutoSpeed) != 0) {
    DrawAutoBar(form, target);
    return;
  }
  UpdateStates(form);
  PanelFromBacking(form);
  render::Picture& panel = form.ui.quick_panel;
  // With the buttons hidden the bare background is still sent to the targets, which erases buttons
  // drawn before.
  if (s.S(sys::kQuickButtonsHidden) == 0) {
    for (const QuickButton& button : kButtons) {
      const std::int32_t state = s.S(StateValue(button.number));
      if (Hidden(state)) continue;
      BlendButton(panel, form.ui.quick_sheet, button, Lit(state) ? kLitRow : kNormalRow);
    }
  }
  PanelToTargets(form, target);
}

void DrawAutoBar(TForm1& form, QuickButtonTarget target) {
  // DrawQuickButtons has made the first test already, but this function can also be called
  // directly.
  if (!BarDrawable(form) || form.flags.text_window_shown == 0) return;
  const std::int32_t speed = form.values.table.S(sys::kAutoSpeed);
  if (speed == 0) return;
  PanelFromBacking(form);
  render::Picture& panel = form.ui.quick_panel;
  constexpr int kMarkerX = 3;
  constexpr int kMarkerStep = 9;
  constexpr int kMarkerLift = 7;
  render::SpriteSideBySide(panel, 0, form.ui.auto_bar, 0);
  // Scripts may store any speed; one the bar cannot show sits at its nearer end.
  const int shown = std::clamp(speed, sys::kFastestAutoSpeed, sys::kSlowestAutoSpeed);
  // Each speed step moves the marker nine rows: speed 1 puts it at row 2, speed 5 at row 38.
  render::SpriteSideBySide(panel, kMarkerX, form.ui.auto_marker, kMarkerStep * shown - kMarkerLift);
  PanelToTargets(form, target);
}

void RedrawQuickButtons(TForm1& form) {
  DrawQuickButtons(form, kToScreenAndWindow);
}

void QuickButtonsHover(TForm1& form, int x, int y) {
  if (!BarTakesPointer(form)) return;
  auto& s = form.values.table;
  // Every state is reset first, which puts out the old highlight; UpdateStates then puts back what
  // the game forbids. In the other order the bars would be lost.
  for (int i = 0; i < sys::kQuickButtonSlots; ++i) s.S(sys::kFirstQuickButton + i) = 0;
  UpdateStates(form);
  int hovered = ButtonAt(form, x, y);
  // The picture is redrawn only when the button under the pointer differs from the remembered one.
  if (hovered != form.ui.hovered_button) {
    if (hovered != kNoButton) {
      std::int32_t& state = s.S(StateValue(hovered));
      if (state == sys::kButtonNormal) {
        state = sys::kButtonLit;
      } else {
        hovered = kNoButton;  // disabled: it neither lights nor takes clicks
      }
    }
    DrawQuickButtons(form, kToScreenAndWindow);
  }
  form.ui.hovered_button = hovered;
}

bool QuickButtonsTakeClick(TForm1& form, int x, int y) {
  if (!BarTakesPointer(form)) return false;
  // The hover runs first so that hovered_button fits the click position. Disabled and withheld
  // buttons come out as none there, reach the default branch and leave the click to the caller.
  QuickButtonsHover(form, x, y);
  auto& s = form.values.table;
  switch (form.ui.hovered_button) {
    case kSkip:
      s.S(sys::kAutoButton) = sys::kButtonNormal;
      // The same button starts and stops skipping.
      if (form.flags.skip_state != shell::kSkipOff) {
        s.S(sys::kSkipButton) = sys::kButtonNormal;
        form.flags.skip_state = shell::kSkipOff;
      } else {
        StartSkip(form, shell::kSkipOn + form.config.skip_mode, SkipStart::kKeepVoiceAndAuto);
      }
      RedrawQuickButtons(form);
      break;
    case kAuto:
      ToggleAutoPlay(form, sys::kButtonLit);
      break;
    case kQuickSave:
      s.S(sys::kQuickSaveButton) = sys::kButtonNormal;
      persist::QuickSave(form);
      break;
    case kQuickLoad:
      // Only asks; the load itself happens in ConfirmationClick once "はい" is chosen.
      AskConfirmation(form, shell::kConfirmQuickLoad);
      break;
    case kBacklog:
      // The button is lit for the duration of the call and put back when it returns.
      s.S(sys::kBacklogButton) = sys::kButtonLit;
      text::OpenBacklog(form);
      s.S(sys::kBacklogButton) = sys::kButtonNormal;
      break;
    default:
      return false;
  }
  // Forgetting the button makes the next hover over it count as a change, so it is drawn again.
  form.ui.hovered_button = kNoButton;
  return true;
}

std::vector<HoverTarget> QuickButtonTargets(const TForm1& form) {
  std::vector<HoverTarget> targets;
  if (!BarTakesPointer(form)) return targets;
  const auto& s = form.values.table;
  for (const QuickButton& button : kButtons) {
    // The middle of the button; for skip that is (774, 474).
    const int x = kPanelX + button.x + kPanelWidth / 2;
    const int y = kPanelScreenY + button.y + kButtonHeight / 2;
    const std::int32_t state = s.S(StateValue(button.number));
    // Those a click would pass over: hidden or barred.
    if (ButtonAt(form, x, y) != button.number || Hidden(state) ||
        (state & sys::kButtonDisabled) == sys::kButtonDisabled) {
      continue;
    }
    targets.push_back({x, y});
  }
  return targets;
}

void UpdateQuickButtonsAfterChoice(TForm1& form) {
  // The choice's box is gone: the bar shows again what the pointer is over.
  form.ui.hovered_button = kNoButton;
  // With the remembered button just cleared, one under the pointer counts as newly entered and is
  // drawn lit.
  QuickButtonsHover(form, form.input.pointer_x, form.input.pointer_y);
}

}  // namespace vrd::ui
