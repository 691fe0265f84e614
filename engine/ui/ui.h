// Menus, quick buttons and the button panel: the routines the script engine
// and the shell call (the drawing of choices is in choice_view.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/render/picture.h"
#include "engine/text/system_text.h"
#include "platform/dialog.h"

namespace vrd {
class TForm1;
}

namespace vrd::ui {

struct UiState {
  // Quick buttons: the sheet of button strips ("sys_qbtn"), the 48 x 125 bar
  // as last drawn, the auto-speed bar and its marker (colour left, mask right).
  render::Picture quick_sheet;
  render::Picture quick_panel;
  render::Picture auto_bar;
  render::Picture auto_marker;
  // The button under the pointer by its number (index + 1), 0 for none.
  int hovered_button = 0;
  // The confirmation band: the darkened copy with its question (without the
  // answers) and the untouched copy that goes back when it closes.
  render::Picture band_darkened;
  render::Picture band_saved;
  // The drawing surface's band as it was: a highlight drawn only there (a
  // hovered choice) comes back whole when the band closes.
  render::Picture band_saved_surface;
  bool yes_highlighted = false;
  // The question and the answers are drawn at every opening and hover: their
  // glyphs are made once.
  text::GlyphMemo band_glyphs;
  // The panel menu offers the recollection entries while a recollected
  // scene plays.
  bool recollection_entries_shown = false;
  // Set by the settings dialog when it changed anything; ApplySettings reads
  // and clears it.
  bool settings_changed = false;
  // While the notice banner is over the picture (its fades run their own loop).
  bool notice_shown = false;
};

// Where DrawQuickButtons and DrawAutoBar put the bar.
enum QuickButtonTarget : int {
  kToDisplayBuffer = 0,
  // The display buffer, the drawing surface (when the window is shown) and
  // the window picture with its cached copy.
  kToScreenAndWindow = 1,
  kToWindowPicture = 2,  // the window picture and its cached copy only
};

// Entries of the system menu and the panel menu, by the ids the pop-up
// menus return.
enum MenuEntry : int {
  kMenuAutoPlay = 1,
  kMenuSkip,
  kMenuBacklog,
  kMenuWindowOff,
  kMenuReplayVoice,
  kMenuQuickLoad,
  kMenuQuickSave,
  kMenuLoad,
  kMenuSave,
  kMenuToggleButtons,
  kMenuSettings,
  kMenuScenePreference,
  kMenuTitle,
  kMenuQuit,
  // The panel menu behind "終了".
  kPanelTitle,
  kPanelQuit,
  kPanelSceneSkip,
  kPanelEndRecollection,
};

// A place the pointer can be moved to without a mouse: the middle of
// something that lights up under it.
struct HoverTarget {
  int x = 0;
  int y = 0;
};
// Everything the pointer can light up now, in one list: the answers of a
// confirmation, else the options of a pending choice and the quick buttons
// that take the pointer. Empty where nothing is pointed at (the modes).
std::vector<HoverTarget> HoverTargets(const TForm1& form);
// The pointer (the engine's and the one on the screen) goes to the nearest
// target from where it is in the direction (dx, dy), each -1, 0 or 1; past
// the last one it goes round to the far end. Without targets it moves a
// step. The hover follows as for a mouse move.
void MoveToHoverTarget(TForm1& form, int dx, int dy);
// The targets of HoverTargets that belong to the confirmation band and to
// the quick buttons (empty while they take no pointer).
std::vector<HoverTarget> ConfirmationTargets();
std::vector<HoverTarget> QuickButtonTargets(const TForm1& form);

// The pictures of start-up: button sheet and auto-speed bar, each made in
// code when the game has none.
void CreateQuickButtonPictures(TForm1& form);

// Enables the panel's buttons from S000 and S028.
void RefreshButtonPanel(TForm1& form);
// Sets or clears the panel lock (a banner, a confirmation or the backlog is
// on screen) and refreshes the panel.
void LockPanel(TForm1& form, bool locked);

// The confirmation band.
void AskConfirmation(TForm1& form, std::int32_t kind);
void ConfirmationClick(TForm1& form, bool right_button, int x, int y);
void ConfirmationHover(TForm1& form, int x, int y);
// "はい" of the title question: back to the title script.
void ReturnToTitle(TForm1& form);

// The quick buttons.
bool QuickButtonsTakeClick(TForm1& form, int x, int y);
void QuickButtonsHover(TForm1& form, int x, int y);
void UpdateQuickButtonsAfterChoice(TForm1& form);
void DrawQuickButtons(TForm1& form, QuickButtonTarget target);
void DrawAutoBar(TForm1& form, QuickButtonTarget target);
// DrawQuickButtons onto the screen and the window picture.
void RedrawQuickButtons(TForm1& form);

// The pop-up menus: the entries as offered now, and showing them.
std::vector<platform::MenuItem> SystemMenuItems(const TForm1& form);
std::vector<platform::MenuItem> PanelMenuItems(const TForm1& form);
void OpenSystemMenu(TForm1& form);
void ToggleSystemMenu(TForm1& form);
void OpenPanelMenu(TForm1& form);
void RunMenuEntry(TForm1& form, int entry);
// The settings dialog, then ApplySettings.
void OpenSettings(TForm1& form);

// Message skip and auto play.
// Ends message skipping; the screen is caught up when drawing was suppressed.
void EndSkip(TForm1& form);
// Stops skipping and auto play: always when forced, else only with the
// "BreakonSelect" setting on.
void StopSkipAndAuto(TForm1& form, bool forced);
// What starting to skip ends as well: the system menu stops the voice, the
// Ctrl key also auto play, the skip button neither.
enum class SkipStart { kKeepVoiceAndAuto, kStopVoice, kStopVoiceAndAuto };
// Starts skipping in `state` (kSkipOn, or the skip mode setting's state).
void StartSkip(TForm1& form, std::int32_t state, SkipStart how);
// Turns auto play on or off; `lit_state` is what the auto button shows while
// it runs.
void ToggleAutoPlay(TForm1& form, std::int32_t lit_state);

// The notice banner: `text` (CP932) faded in over the picture, held for
// `hold_ms`, faded out; "セーブしました" after a save, "ロードします" before a load.
void ShowNotice(TForm1& form, std::string_view text, int hold_ms);
// F12 and Print Screen: the picture as it is now, saved as a PNG in the
// user's pictures folder under the date and time (a second one within the
// same second gets "_2" and so on), then a short notice. Returns the file
// written, or an empty path when it could not be (told in the log and the
// notice).
std::filesystem::path TakeScreenshot(TForm1& form);
// Takes the settings into the running engine after the settings dialog
// changed them (text speed, colours, fonts, volumes, screen mode).
void ApplySettings(TForm1& form);

}  // namespace vrd::ui
