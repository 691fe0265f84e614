// How the window's input reaches the engine, given its modes and flags.
#include <array>

#include "engine/archive/ascii.h"
#include "engine/render/screen_update.h"
#include "engine/script/choices.h"
#include "engine/shell/tform1.h"
#include "engine/text/message_window.h"
#include "engine/text/page_transcript.h"
#include "engine/ui/settings_dialog.h"

namespace vrd {
namespace {

using platform::MouseButton;

// One notch of the wheel, as FormMouseWheel counts it.
constexpr int kWheelNotch = 120;

using shell::kChoiceAreas;
using shell::kChoiceCaptionList;
using shell::kChoiceFullScreenText;
using shell::kChoiceNone;
using shell::kChoiceTree;

// The stored speed doubles as the switch: 0 means automatic play is off, and the speed bar in
// PBMouseDown stores 1 to 10, so using the bar can't turn it off.
bool AutoPlaying(const TForm1& form) {
  return form.values.table.S(sys::kAutoSpeed) != 0;
}

// The message window is on screen in its bottom layout.
bool BottomWindowDrawn(const TForm1& form) {
  return form.flags.text_window_shown && form.values.table.S(sys::kFullScreenText) == 0;
}

// A non-zero cv_through lets a voice play on through clicks, so PBMouseDown calls this helper
// wherever a click would silence it.
void StopVoiceUnlessThrough(TForm1& form) {
  if (form.config.cv_through == 0) sound::StopVoice(form);
}

// The kind of wait decides whether a new page starts, so it is tested before it is cleared. With
// no wait pending, clearing it again changes nothing.
void PassClickWait(TForm1& form) {
  if (shell::WaitEndsPage(form.flags.wait_kind)) text::StartNewTextPage(form);
  form.flags.wait_kind = shell::kWaitNone;
}

// The modes other than script play take clicks for themselves.
void ClickInMode(TForm1& form, MouseButton button, int x, int y) {
  // The caller returns right after this, so a click in a mode without a case here is swallowed and
  // never reaches the script.
  switch (form.flags.run_mode) {
    case shell::kModeTextHidden:
      form.WindowOnAgain();
      break;
    case shell::kModeRoll:
    case shell::kModeScrollRoll:
      modes::EndRollClick(form, button == MouseButton::Right);
      break;
    case shell::kModeMap:
      modes::MapClick(form, button == MouseButton::Right, x, y);
      break;
    case shell::kModeViewer:
      modes::ViewerClick(form, button == MouseButton::Right, x, y);
      break;
    case shell::kModeRecollection:
      modes::RecollectionClick(form, button == MouseButton::Right, x, y);
      break;
    case shell::kModeBacklog:
      // The right button leaves the page backlog. Another button steps towards newer pages, the
      // opposite way from the wheel turned up or the Left key.
      if (button == MouseButton::Right) {
        text::ClosePageBacklog(form);
      } else {
        text::PageBacklogStep(form, /*older=*/false);
      }
      break;
    case shell::kModeYaki:
      modes::EndJealousyMap(form);
      break;
    default:
      break;
  }
}

void ToggleSkipping(TForm1& form) {
  // Any state other than off counts as skipping, so one press ends it however it was started.
  if (form.flags.skip_state != shell::kSkipOff) {
    ui::EndSkip(form);
  } else {
    ui::StartSkip(form, shell::kSkipOn, ui::SkipStart::kStopVoiceAndAuto);
  }
}

// Moves the pointer onto a caption of the list, as the mouse would.
void PointAtCaption(TForm1& form, int option) {
  const auto& table = form.script.choices;
  // Options count from 1: option 1 lies 31 pixels below the top of the box, and option 3 two row
  // heights further down. Going through PBMouseMove also stores the pointer position, so a
  // following Enter, which clicks at the stored pointer, lands on this caption.
  const int x = table.box_left + table.box_width - 7;
  const int y = table.box_top + 31 + script::kChoiceRowHeight * (option - 1);
  form.PBMouseMove({}, x, y);
}

}  // namespace

// The checks run from the most to the least urgent claim on the click, and most of them return
// once they have used it. Their order matters: an effect, a confirmation or an open backlog must
// take its click before the script can. Keys and the game controller also call this, with the
// stored pointer position.
void TForm1::PBMouseDown(MouseButton button, platform::ShiftState, int x, int y) {
  if (flags.effect_busy) {
    StopVoiceUnlessThrough(*this);
    flags.abort_request = shell::kAbortCutShort;
    return;
  }
  // Tested ahead of modal_busy, so a pending confirmation gets its click even while that flag is
  // set.
  if (flags.confirm_pending != shell::kConfirmNone) {
    ui::ConfirmationClick(*this, button == MouseButton::Right, x, y);
    return;
  }
  if (flags.modal_busy) return;
  // A click soon after the one that started a voice does not cut it off.
  if (flags.wait_kind != shell::kWaitPageKeepVoice && button == MouseButton::Left &&
      flags.click_guard < 3) {
    // An accepted left click sets click_guard to 10 at the end of this method. While the guard is
    // still 3 or more, another click leaves the voice alone. This stands before the backlog and
    // mode checks, so clicks there can stop a voice too.
    StopVoiceUnlessThrough(*this);
  }
  if (flags.backlog_open) {
    if (button == MouseButton::Right) {
      text::CloseBacklog(*this);
    } else {
      text::BacklogClick(*this, x, y);
    }
    return;
  }
  if (flags.run_mode != shell::kModeScript) {
    ClickInMode(*this, button, x, y);
    return;
  }
  const bool choice_pending = flags.choice_wait != kChoiceNone;
  // There is no return here: the same click goes on through the checks below and may still end a
  // sleep, stop skipping or press a quick button.
  if (config.delay == 0 && flags.wait_kind == shell::kWaitNone && !choice_pending) {
    text.show_rest_at_once = true;
  }
  // A click that cuts a sleep short is used up by it and does not also pass a click wait.
  if (flags.sleep_ticks != 0) {
    flags.sleep_ticks = 0;
    return;
  }
  auto& s = values.table;
  const bool skipping_or_auto = AutoPlaying(*this) || flags.skip_state != shell::kSkipOff;
  if (BottomWindowDrawn(*this)) {
    // The bar is 90 pixels high, 9 for each of ten speeds. A click at y 440 gives 0 / 9 + 1 = 1,
    // one at 449 gives 2, and one at 529 gives 89 / 9 + 1 = 10.
    const bool on_speed_bar = x >= 750 && x <= 781 && y >= 440 && y <= 529;
    if (AutoPlaying(*this) && on_speed_bar) {
      s.S(sys::kAutoSpeed) = s.S(sys::kRememberedAutoSpeed) = (y - 440) / 9 + 1;
      ui::RedrawQuickButtons(*this);
      return;
    }
    // With a choice pending the click is left for the choice below, and skipping or automatic play
    // carries on.
    if (!choice_pending && skipping_or_auto) {
      ui::StopSkipAndAuto(*this, /*forced=*/true);
      return;
    }
  } else if (s.S(sys::kFullScreenText) != 0) {
    // Clicks in this rectangle of the full-screen text layout do nothing, whichever button is
    // used.
    if (x >= 673 && x <= 762 && y >= 578 && y <= 590) return;
    if (!choice_pending && skipping_or_auto) {
      ui::StopSkipAndAuto(*this, /*forced=*/true);
      return;
    }
  }
  // Both layouts above have already dealt with skipping, so this serves the case where the text
  // window is hidden and full-screen text is off.
  if (flags.skip_state != shell::kSkipOff && !choice_pending) {
    ui::EndSkip(*this);
    return;
  }
  if (button == MouseButton::Left) {
    if (!choice_pending) {
      // The quick buttons get the click first. One they take must not also advance the text, and
      // it leaves the click guard as it was.
      if (ui::QuickButtonsTakeClick(*this, x, y)) return;
      PassClickWait(*this);
    } else if (flags.click_guard == 0) {
      // ConfirmChoice is given no position, so the option under the click is hovered first. This
      // matters when no mouse move came before the click.
      script::HoverChoice(*this, x, y);
      script::ConfirmChoice(*this, /*right_button=*/false);
      ui::UpdateQuickButtonsAfterChoice(*this);
    }
  } else if (button == MouseButton::Right) {
    // Only these two kinds of choice take the right button as an answer, and they do so without
    // looking at the click guard. Elsewhere it opens the system menu.
    if (flags.choice_wait == kChoiceAreas || flags.choice_wait == kChoiceTree) {
      script::HoverChoice(*this, x, y);
      script::ConfirmChoice(*this, /*right_button=*/true);
    } else {
      ui::OpenSystemMenu(*this);
    }
    return;
  }
  // Set even when the guard kept a pending choice from taking this click, so rapid clicking keeps
  // renewing the guard and the choice stays unanswered until the clicks pause.
  flags.click_guard = 10;
}

void TForm1::PBMouseMove(platform::ShiftState, int x, int y) {
  // Stored before any early return, because Enter, Z and the controller's A and B click at this
  // position. It must stay current even while an effect or dialog holds the engine.
  input.pointer_x = x;
  input.pointer_y = y;
  script.choices.pointer_x = x;
  script.choices.pointer_y = y;
  if (flags.modal_busy || flags.effect_busy) return;
  if (flags.full_screen_active != shell::kScreenWindowed) {
    // In full screen the strip shows only while the pointer is in the top left corner, above y 30
    // and left of x 400.
    platform.SetStripVisible(y < 30 && x < 400);
  }
  if (flags.confirm_pending != shell::kConfirmNone) {
    ui::ConfirmationHover(*this, x, y);
    return;
  }
  if (flags.backlog_open) {
    text::BacklogHover(*this, x, y);
    return;
  }
  switch (flags.run_mode) {
    case shell::kModeScript:
      break;
    case shell::kModeMap:
      modes::MapHover(*this, x, y);
      return;
    case shell::kModeViewer:
      modes::ViewerHover(*this, x, y);
      return;
    case shell::kModeRecollection:
      modes::RecollectionHover(*this, x, y);
      return;
    default:
      return;
  }
  switch (flags.choice_wait) {
    case kChoiceNone:
      // During skipping or automatic play a click stops it instead of pressing a quick button, so
      // the buttons don't react to the pointer then.
      if (!AutoPlaying(*this) && flags.skip_state == shell::kSkipOff && BottomWindowDrawn(*this)) {
        ui::QuickButtonsHover(*this, x, y);
      }
      break;
    case kChoiceCaptionList:
      ui::QuickButtonsHover(*this, x, y);
      script::HoverChoice(*this, x, y);
      break;
    case kChoiceFullScreenText:
    case kChoiceAreas:
      script::HoverChoice(*this, x, y);
      break;
    case kChoiceTree:
      modes::TreeHover(*this, x, y);
      break;
    default:
      break;
  }
}

void TForm1::PBMouseUp(MouseButton, platform::ShiftState, int x, int y) {
  if (flags.backlog_open) {
    text::BacklogEndDrag(*this, x, y);
    return;
  }
  if (flags.run_mode != shell::kModeScript) return;
  auto& s = values.table;
  // Worked out before the reset below, so that a release with no button held costs no redraw. Any
  // state but normal counts, including the lit one that Backspace leaves on the backlog button.
  const bool pressed = s.S(sys::kQuickSaveButton) != sys::kButtonNormal ||
                       s.S(sys::kQuickLoadButton) != sys::kButtonNormal ||
                       s.S(sys::kBacklogButton) != sys::kButtonNormal;
  s.S(sys::kQuickSaveButton) = s.S(sys::kQuickLoadButton) = s.S(sys::kBacklogButton) =
      sys::kButtonNormal;
  if (pressed) ui::RedrawQuickButtons(*this);
}

void TForm1::FormMouseWheel(platform::ShiftState, int delta, int, int) {
  if (flags.backlog_open) {
    text::BacklogScroll(*this, delta);
    return;
  }
  if (flags.confirm_pending != shell::kConfirmNone || flags.modal_busy) return;
  if (flags.run_mode == shell::kModeBacklog) {
    // Turning the wheel up goes to older pages and down to newer ones; a delta of 0 moves nothing.
    if (delta != 0) text::PageBacklogStep(*this, /*older=*/delta > 0);
    return;
  }
  if (flags.run_mode == shell::kModeScript && flags.choice_wait == kChoiceNone && delta > 0) {
    text::OpenPageBacklog(*this);
  }
}

void TForm1::FormKeyDown(platform::Key key, platform::ShiftState) {
  using platform::Key;
  // A picture of whatever is on screen, whatever runs; only the notice's own
  // loop waits until no effect or dialog holds the engine.
  if (key == Key::F12 || key == Key::PrintScreen) {
    ui::TakeScreenshot(*this);
    return;
  }
  if (key == Key::F2 || flags.confirm_pending != shell::kConfirmNone || flags.backlog_open ||
      flags.effect_busy || flags.modal_busy) {
    return;
  }
  if (flags.choice_wait == kChoiceCaptionList && (key == Key::Up || key == Key::Down)) {
    const int hovered = script.choices.hovered;
    const int count = script.choices.count;
    // An empty list has no caption to point at, and the limits below rely on at least one.
    if (count <= 0) return;
    int option = 0;
    // The ends don't wrap. With 4 captions, Up goes from 3 to 2 and stays at 1, while Down goes
    // from 3 to 4 and stays at 4. With nothing hovered (0), Up picks the first and Down the last.
    if (key == Key::Up) {
      option = hovered <= 1 ? 1 : hovered - 1;
    } else {
      option = hovered == 0 ? count : std::min(hovered + 1, count);
    }
    PointAtCaption(*this, option);
    return;
  }
  if (flags.run_mode == shell::kModeBacklog && (key == Key::Left || key == Key::Right)) {
    text::PageBacklogStep(*this, /*older=*/key == Key::Left);
    return;
  }
  if (flags.run_mode != shell::kModeScript) return;
  switch (key) {
    case Key::Tab:
      ui::ToggleSystemMenu(*this);
      break;
    case Key::Ctrl:
      ToggleSkipping(*this);
      break;
    case Key::Left:
      // A pending choice keeps its place: the page backlog opens from here, as from the wheel,
      // only when no choice waits.
      if (flags.choice_wait == kChoiceNone) text::OpenPageBacklog(*this);
      break;
    default:
      break;
  }
}

// Ctrl toggles skipping on the press and is not held down, so no release needs handling.
void TForm1::FormKeyUp(platform::Key, platform::ShiftState) {}

void TForm1::FormKeyPress(char ch) {
  if (flags.confirm_pending != shell::kConfirmNone) return;
  if (flags.backlog_open) {
    if (ch == 8) text::CloseBacklog(*this);
    return;
  }
  // Stands before the test of effect_busy below because PBMouseDown makes its own checks, and a
  // click during an effect is what cuts that effect short.
  if (ch == 13 || ch == 'Z' || ch == 'z') {
    PBMouseDown(MouseButton::Left, {}, input.pointer_x, input.pointer_y);
    return;
  }
  if (ch == 'V' || ch == 'v') {
    sound::ReplayVoice(*this);
    return;
  }
  if (AsciiUpper(ch) == ui::kSpeechKey) {
    // Switched on, the page on screen is read at once: the player hears
    // that it works and where the story stands.
    ui::SetSwitch(*this, ui::SettingsSwitch::Speech, config.speech == 0);
    // Reads the setting again after the switch, so turning speech off reads nothing.
    if (config.speech != 0) text::ReadPageAloud(*this);
    return;
  }
  if (flags.effect_busy || flags.modal_busy) return;
  auto& s = values.table;
  const bool playing = flags.run_mode == shell::kModeScript;
  switch (ch) {
    case 8:
      if (playing) {
        s.S(sys::kBacklogButton) = sys::kButtonInert;
        ui::RedrawQuickButtons(*this);
        text::OpenBacklog(*this);
        s.S(sys::kBacklogButton) = sys::kButtonLit;
      }
      break;
    case 27:
      input.system_menu_open = false;
      break;
    case ' ':
      ui::ToggleAutoPlay(*this, sys::kButtonInert);
      break;
    case 'L':
    case 'l':
      // Loading has its own limit on the game state, separate from the one that quick save and the
      // save dialog share.
      if (s.S(sys::kGameState) <= sys::kStateSaveBarred && playing) {
        sound::PlaySoundByName(*this, "SSE06");
        persist::OpenLoadDialog(*this);
      }
      break;
    case 'Q':
    case 'q':
      if (s.S(sys::kGameState) <= sys::kStateInPlay && playing) persist::QuickSave(*this);
      break;
    case 'S':
    case 's':
      if (s.S(sys::kGameState) <= sys::kStateInPlay && playing) {
        sound::PlaySoundByName(*this, "SSE05");
        persist::OpenSaveDialog(*this);
      }
      break;
    case 'W':
    case 'w':
      if (flags.run_mode == shell::kModeTextHidden) {
        WindowOnAgain();
      } else if (playing) {
        WindowOffView();
      }
      break;
    case 'X':
    case 'x':
      ui::ToggleSystemMenu(*this);
      break;
    default:
      break;
  }
}

void TForm1::PadButtonDown(platform::PadButton button) {
  using platform::Key;
  using platform::PadButton;
  if (config.game_pad == 0) return;
  // A and B click where the pointer is, as "Z" does for the left button.
  auto click = [this](MouseButton mouse_button) {
    PBMouseDown(mouse_button, {}, input.pointer_x, input.pointer_y);
    // The release follows at once, so a quick button pressed by the controller returns to normal
    // instead of staying down.
    PBMouseUp(mouse_button, {}, input.pointer_x, input.pointer_y);
  };
  // Screen directions: Up is dy -1. The wheel counts the other way, so scrolling negates it, and
  // Up becomes +120, towards older text.
  const int dx = button == PadButton::Left ? -1 : button == PadButton::Right ? 1 : 0;
  const int dy = button == PadButton::Up ? -1 : button == PadButton::Down ? 1 : 0;
  // Covers both backlogs. Left and Right turn pages only in the page backlog; in the other one
  // they do nothing, and neither moves the pointer between hover targets.
  const bool reading_back = flags.backlog_open || flags.run_mode == shell::kModeBacklog;
  switch (button) {
    case PadButton::A:
      click(MouseButton::Left);
      break;
    case PadButton::B:
      click(MouseButton::Right);
      break;
    case PadButton::Start:
      // Sent through the key handler, so the button obeys the same checks for dialogs, effects and
      // modes as the Tab key.
      FormKeyDown(Key::Tab, {});
      break;
    case PadButton::LeftShoulder:
      FormKeyDown(Key::Ctrl, {});
      break;
    case PadButton::RightShoulder:
      FormKeyPress(' ');
      break;
    case PadButton::Up:
    case PadButton::Down:
      if (reading_back) {
        // Up and down scroll the backlogs as the wheel does.
        FormMouseWheel({}, -dy * kWheelNotch, input.pointer_x, input.pointer_y);
      } else if (!flags.modal_busy && !flags.effect_busy) {
        ui::MoveToHoverTarget(*this, 0, dy);
      }
      break;
    case PadButton::Left:
    case PadButton::Right:
      if (flags.run_mode == shell::kModeBacklog) {
        FormKeyDown(dx < 0 ? Key::Left : Key::Right, {});
      } else if (!reading_back && !flags.modal_busy && !flags.effect_busy) {
        ui::MoveToHoverTarget(*this, dx, 0);
      }
      break;
  }
}

void TForm1::StripButtonClick(int id) {
  switch (id) {
    case shell::kButtonQuit:
      if (!flags.modal_busy) ui::OpenPanelMenu(*this);
      break;
    case shell::kButtonLoad:
      if (!flags.effect_busy) {
        sound::PlaySoundByName(*this, "SSE06");
        persist::OpenLoadDialog(*this);
      }
      break;
    case shell::kButtonSave:
      if (!flags.effect_busy) {
        sound::PlaySoundByName(*this, "SSE05");
        persist::OpenSaveDialog(*this);
      }
      break;
    case shell::kButtonSettings:
      if (!flags.modal_busy) ui::OpenSettings(*this);
      break;
    case shell::kButtonJealousy:
      if (flags.modal_busy) break;
      // The button works as a toggle: pressed again in this mode, it leaves it.
      if (flags.run_mode == shell::kModeYaki) {
        modes::EndJealousyMap(*this);
      } else {
        modes::CommandYaki(*this, 0);
      }
      break;
    default:
      break;
  }
}

// Hides the text by a change of mode, which sends the next click to ClickInMode and from there to
// WindowOnAgain. The mode is set before the repaint, so the picture is drawn under the new mode.
void TForm1::WindowOffView() {
  input.panel_locked = true;
  ui::RefreshButtonPanel(*this);
  flags.run_mode = shell::kModeTextHidden;
  render::PBPaint(*this);
}

void TForm1::WindowOnAgain() {
  // Undoes WindowOffView: script mode is back before the repaint, and the panel is unlocked before
  // it is refreshed.
  flags.run_mode = shell::kModeScript;
  render::PBPaint(*this);
  input.panel_locked = false;
  ui::RefreshButtonPanel(*this);
}

}  // namespace vrd
