// The button panel above the picture: which of its buttons may be pressed.
#include <array>
#include <vector>

#include "engine/shell/tform1.h"
#include "engine/ui/ui.h"
#include "platform/text_codec.h"

namespace vrd::ui {
namespace {

// Captions are kept as UTF-8 here and turned into CP932 each time the strip is built.
struct PanelButton {
  int id;
  const char* caption_utf8;
};

constexpr std::array<PanelButton, 5> kPanelButtons = {{
    {shell::kButtonQuit, "終了"},
    {shell::kButtonLoad, "ロード"},
    {shell::kButtonSave, "セーブ"},
    {shell::kButtonSettings, "設定"},
    {shell::kButtonJealousy, "やきもち"},
}};

// Only the game state and the map mode count here; the panel lock is applied by the caller.
bool Enabled(const TForm1& form, int id) {
  const auto& s = form.values.table;
  const std::int32_t game_state = s.S(sys::kGameState);
  switch (id) {
    case shell::kButtonSave:
      return game_state == sys::kStateInPlay && s.S(sys::kSaveAllowed) != 0;
    case shell::kButtonLoad:
      return game_state <= sys::kStateSaveBarred;
    case shell::kButtonJealousy:
      return game_state == sys::kStateInPlay && !form.modes.map.jealousy_button_off;
    // Quit and Settings have no condition of their own, so only the panel lock can disable them.
    default:
      return true;
  }
}

}  // namespace

// Rebuilds the whole strip from the state at this moment. Nothing here watches that state, so a
// change to the game state, the save permission or the map's jealousy switch shows on the panel
// only after another call.
void RefreshButtonPanel(TForm1& form) {
  const bool locked = form.input.panel_locked;
  std::vector<platform::StripButton> buttons;
  buttons.reserve(kPanelButtons.size());
  for (const PanelButton& button : kPanelButtons) {
    buttons.push_back({button.id, platform::Utf8ToCp932Lossy(button.caption_utf8),
                       !locked && Enabled(form, button.id)});
  }
  form.platform.SetStripButtons(buttons);
}

void LockPanel(TForm1& form, bool locked) {
  form.input.panel_locked = locked;
  RefreshButtonPanel(form);
}

}  // namespace vrd::ui
