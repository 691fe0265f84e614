/*
 * Ends message skipping and auto play, and works out which buttons of the panel can be pressed.
 * Both jobs read the script's S values and the form's flags, and keep no state of their own.
 * StopSkipAndAuto builds on EndSkip and adds the auto-play speed. RefreshButtonPanel computes the
 * whole strip afresh from the lock, the game state and a fixed table, so it has to be called again
 * whenever one of those inputs changes.
 */
#include "engine/ui/ui.h"

#include <array>
#include <vector>

#include "engine/shell/tform1.h"
#include "engine/text/message_window.h"
#include "platform/text_codec.h"

namespace vrd::ui {

void EndSkip(TForm1& form) {
  auto& s = form.values.table;
  s.S(sys::kSkipButton) = sys::kButtonNormal;
  s.S(sys::kAutoButton) = sys::kButtonNormal;
  if (form.flags.text_window_shown && form.flags.run_mode == shell::kModeScript) {
    // Reads the skip state, so the state may be reset only after this block; cleared earlier, the
    // pictures passed over would not be caught up.
    if (form.flags.skip_state >= shell::kSkipFast) text::CatchUpScreen(form);
    RedrawQuickButtons(form);
  }
  form.flags.skip_state = shell::kSkipOff;
}

void StopSkipAndAuto(TForm1& form, bool forced) {
  // With `forced` false and "BreakonSelect" off, skipping and auto play both carry on untouched.
  if (!forced && form.config.break_on_select == 0) return;
  EndSkip(form);
  auto& s = form.values.table;
  // EndSkip resets the look of the auto button but not the speed, and it is the speed that keeps
  // auto play going. The second redraw shows the bar with the speed at 0.
  if (s.S(sys::kAutoSpeed) != 0) {
    s.S(sys::kAutoSpeed) = 0;
    if (form.flags.text_window_shown && form.flags.run_mode == shell::kModeScript) {
      RedrawQuickButtons(form);
    }
  }
}

namespace {

struct PanelButton {
  int id;
  const char* caption_utf8;
  // Whether what the button opens exists yet; a button without it stays
  // disabled whatever the state says.
  bool available;
};

constexpr std::array<PanelButton, 5> kPanelButtons = {{
    {shell::kButtonQuit, "終了", false},
    {shell::kButtonLoad, "ロード", false},
    {shell::kButtonSave, "セーブ", false},
    {shell::kButtonSettings, "設定", true},
    {shell::kButtonJealousy, "やきもち", false},
}};

}  // namespace

void RefreshButtonPanel(TForm1& form) {
  const auto& s = form.values.table;
  // The lock outranks the rest: while it is set every button is disabled and the state is not
  // looked at.
  const bool locked = form.input.panel_locked;
  std::vector<platform::StripButton> buttons;
  for (const PanelButton& button : kPanelButtons) {
    bool enabled = !locked;
    if (enabled) {
      switch (button.id) {
        case shell::kButtonSave:
          enabled = s.S(sys::kGameState) == sys::kStateInPlay && s.S(sys::kSaveAllowed) != 0;
          break;
        case shell::kButtonLoad:
          // Compares by order, so it depends on the numbering of the states: each one up to and
          // including kStateSaveBarred allows loading.
          enabled = s.S(sys::kGameState) <= sys::kStateSaveBarred;
          break;
        case shell::kButtonJealousy:
          enabled =
              s.S(sys::kGameState) == sys::kStateInPlay && !form.modes.map.jealousy_button_off;
          break;
        // Quit and settings depend on no game state, just on the lock and the table.
        default:
          break;
      }
    }
    buttons.push_back(
        {button.id, platform::Utf8ToCp932Lossy(button.caption_utf8), enabled && button.available});
  }
  form.platform.SetStripButtons(buttons);
}

// Filled in with the system menu, the quick buttons and the dialogs.
void ConfirmationClick(TForm1& /*form*/, bool /*right_button*/, int /*x*/, int /*y*/) {}
void ConfirmationHover(TForm1& /*form*/, int /*x*/, int /*y*/) {}
bool QuickButtonsTakeClick(TForm1& /*form*/, int /*x*/, int /*y*/) {
  return false;
}
void QuickButtonsHover(TForm1& /*form*/, int /*x*/, int /*y*/) {}
void UpdateQuickButtonsAfterChoice(TForm1& /*form*/) {}
void OpenSystemMenu(TForm1& form) {
  form.input.system_menu_open = true;
}
void ToggleSystemMenu(TForm1& form) {
  form.input.system_menu_open = !form.input.system_menu_open;
}
void OpenPanelMenu(TForm1& /*form*/) {}
void RedrawQuickButtons(TForm1& /*form*/) {}
void ShowNotice(TForm1& /*form*/, std::string_view /*text*/, int /*hold_ms*/) {}
void ApplySettings(TForm1& /*form*/) {}
void DrawQuickButtons(TForm1& /*form*/) {}

}  // namespace vrd::ui
