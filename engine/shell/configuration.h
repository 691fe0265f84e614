// Player settings and installation values, read from the settings store with
// their defaults. One field per stored value. Every number is kept to the range
// its dialog or its use allows.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/settings_store.h"

namespace vrd::shell {

struct Configuration {
  // Folders as the settings hold them, CP932 text: platform::PathFromCp932
  // makes the file-system path.
  std::string cd_dir = "NULL";  // ends in a separator once read
  std::string game_dir;
  int left = 0;
  int top = 0;
  int bgm_enabled = 1;
  int se_enabled = 1;
  int cv1 = 1;
  int cv2 = 1;
  int cv_through = 0;
  std::array<int, 5> se_categories{1, 1, 1, 1, 1};
  std::array<int, 5> se_levels{};
  int vol1 = 0;
  int vol2 = -1200;
  int vol3 = -1800;
  int vol4 = -800;
  int direct_sound_global = 0;
  int delay = 0;
  int gmode = 0;
  int smode = 0;
  int skip_mode = 0;
  int seen = 1;
  int break_on_select = 1;
  int memory_save_mode = 0;
  int anim_quality = 0;
  int date_panel = 1;
  int txw_style = 1;
  std::string font_name;  // CP932
  int font_size = 24;
  int font_bold = 0;
  int font_aa = 0;
  int txbg_r = 0;
  int txbg_g = 0;
  int txbg_b = 0;
  int txbg_a = 100;
  // How the picture fills the window: whole factors only, and smooth scaling.
  int window_scale = 0;
  int scale_filter = 1;
  // Volume changes in the settings dialog play a sample.
  int volume_preview = 1;
  // Saves into the automatic slots at every choice and when the game closes.
  int auto_save = 1;
  std::string player_name;   // CP932
  std::string player_name2;  // CP932
  int last_save_slot = 0;
  std::array<int, 10> global_values{};
  int clear_count = 0;
  // Game controllers are taken; the story and the choices are read aloud;
  // every page goes to the clipboard (a text hook for readers' tools).
  int game_pad = 1;
  int speech = 0;
  int text_hook = 0;
};

// Texts the settings hold by default (UTF-8 here; stored and used as CP932).
inline constexpr std::string_view kDefaultFontNameUtf8 = "ＭＳ 明朝";
inline constexpr std::string_view kDefaultPlayerNameUtf8 = "ソラト";
inline constexpr std::string_view kDefaultPlayerName2Utf8 = "ベール";

// What the player reads in the window when the settings cannot be kept; the
// store's own words (the file and the reason) follow on the next line.
inline constexpr std::string_view kSettingsUnreadableText =
    "設定ファイルを読み込めません。標準の設定で起動し、設定は保存しません。";
inline constexpr std::string_view kSettingsReadOnlyText =
    "設定ファイルが読み取り専用のため、変更した設定は保存されません。";
inline constexpr std::string_view kSettingsNotSavedText = "設定を保存できません。";
inline constexpr std::string_view kSettingsProblemCaption = "Warning";

// From now on each problem the store tells (once a run for each kind) is also
// shown in a message box; where message boxes reach standard error (a headless
// run) the box is all that is written there. `platform` must outlive the store's use, or the
// listener be cleared with store.SetProblemListener(nullptr).
void ShowSettingsProblems(platform::SettingsStore& store, platform::Platform& platform);

// "CDDir" with a trailing separator, and "GameDir" (default: the program
// folder, given as CP932, with a trailing separator).
void ReadFolderSettings(const platform::SettingsStore& store, std::string_view program_folder,
                        Configuration& config);

// Every other value read at start-up. `screen_width` and `screen_height` give
// the default window position (centred) and the range that keeps the window on
// the screen. A stored number out of its range is clamped, and the clamped
// number is written back so the file says what the engine uses.
void LoadConfiguration(platform::SettingsStore& store, int screen_width, int screen_height,
                       Configuration& config);

// One value of the game key, written at once.
bool WriteSetting(platform::SettingsStore& store, std::string_view name, std::string_view value);
bool WriteSetting(platform::SettingsStore& store, std::string_view name, int value);

}  // namespace vrd::shell
