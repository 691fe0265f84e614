// Menus, quick buttons and the button panel: the routines the script engine
// and the shell call (the drawing of choices is in choice_view.h).
#pragma once

#include <string_view>

namespace vrd {
class TForm1;
}

namespace vrd::ui {

struct UiState {
  // Set by the settings dialog when the window template and the glyphs must
  // be rebuilt; ApplySettings reads and clears it.
  bool settings_changed = false;
};

// Enables the panel's buttons from S000 and S028.
void RefreshButtonPanel(TForm1& form);

// Input that the system menu, the confirmation band and the quick buttons
// take; filled in with them.
void ConfirmationClick(TForm1& form, bool right_button, int x, int y);
void ConfirmationHover(TForm1& form, int x, int y);
bool QuickButtonsTakeClick(TForm1& form, int x, int y);
void QuickButtonsHover(TForm1& form, int x, int y);
void UpdateQuickButtonsAfterChoice(TForm1& form);
void OpenSystemMenu(TForm1& form);
void ToggleSystemMenu(TForm1& form);
void OpenPanelMenu(TForm1& form);
// The settings dialog, then ApplySettings.
void OpenSettings(TForm1& form);

// Ends message skipping; the screen is caught up when drawing was suppressed.
void EndSkip(TForm1& form);
// Stops skipping and auto play: always when forced, else only with the
// "BreakonSelect" setting on.
void StopSkipAndAuto(TForm1& form, bool forced);
void RedrawQuickButtons(TForm1& form);
// The notice banner: `text` (CP932) faded in over the picture, held for
// `hold_ms`, faded out; "セーブしました" after a save, "ロードします" before a load.
void ShowNotice(TForm1& form, std::string_view text, int hold_ms);
// Takes the settings into the running engine after the settings dialog
// changed them (text speed, colours, fonts, volumes, screen mode).
void ApplySettings(TForm1& form);
// The quick-button bar onto the display buffer.
void DrawQuickButtons(TForm1& form);

}  // namespace vrd::ui
