#include "engine/shell/configuration.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/text_codec.h"

namespace vrd::shell {
namespace {

using platform::kGameKey;

std::string WithSeparator(std::string folder) {
  if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder += '/';
  return folder;
}

// The outer size of the window at its default scale, for centring it.
constexpr int kWindowOuterWidth = 808;
constexpr int kWindowOuterHeight = 650;

struct Range {
  int low;
  int high;
  // A switch is on for any number but 0, as the engine tests it; the dialog
  // stores 1 for on.
  bool is_switch = false;
  int Clamp(int value) const {
    if (is_switch) return value != 0 ? 1 : 0;
    return std::clamp(value, low, high);
  }
};

constexpr Range kSwitch{0, 1, true};
// Attenuations in hundredths of a decibel, as the volume sliders run.
constexpr Range kVolume{-3000, 0};
constexpr Range kColourLevel{0, 255};
constexpr Range kAnyNumber{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};

// A window position that keeps the window on the screen (or, on a screen
// smaller than the window, its middle part on the screen).
Range OnScreen(int screen_extent, int window_extent) {
  const int room = screen_extent - window_extent;
  return {std::min(0, room), std::max(0, room)};
}

struct IntegerValue {
  std::string name;
  int* field;
  int fallback;
  Range range;
};

std::string Numbered(const char* pattern, int i) {
  char name[16];
  std::snprintf(name, sizeof name, pattern, i);
  return name;
}

// The numbers read at start-up, each with its default and its range.
std::vector<IntegerValue> IntegerValues(Configuration& c, int screen_width, int screen_height) {
  std::vector<IntegerValue> values = {
      {"Left", &c.left, (screen_width - kWindowOuterWidth) / 2,
       OnScreen(screen_width, kWindowOuterWidth)},
      {"Top", &c.top, (screen_height - kWindowOuterHeight) / 2,
       OnScreen(screen_height, kWindowOuterHeight)},
      {"BGM_ENA", &c.bgm_enabled, 1, kSwitch},
      {"SE_ENA", &c.se_enabled, 1, kSwitch},
      {"CV1", &c.cv1, 1, kSwitch},
      {"CV2", &c.cv2, 1, kSwitch},
      {"CV_THROUGH", &c.cv_through, 0, kSwitch},
  };
  for (int i = 0; i < 5; ++i) {
    const auto at = static_cast<std::size_t>(i);
    values.push_back({Numbered("SE%d", i), &c.se_categories[at], 1, kSwitch});
    // A level raises one digit of an effect's name: the digit stays a digit.
    values.push_back({Numbered("SE_LVL%d", i), &c.se_levels[at], 0, {0, 9}});
  }
  const std::vector<IntegerValue> rest = {
      {"Vol1", &c.vol1, 0, kVolume},
      {"Vol2", &c.vol2, -1200, kVolume},
      {"Vol3", &c.vol3, -1800, kVolume},
      {"Vol4", &c.vol4, -800, kVolume},
      {"DirectSoundGlobal", &c.direct_sound_global, 0, kSwitch},
      {"Delay", &c.delay, 0, kSwitch},
      {"GMode", &c.gmode, 0, kSwitch},
      // Window, full screen, borderless window.
      {"SMode", &c.smode, 0, {0, 2}},
      // Skipping starts in state 1 + this, and skip states end at 3.
      {"SkipMode", &c.skip_mode, 0, {0, 2}},
      {"Seen", &c.seen, 1, kSwitch},
      {"BreakonSelect", &c.break_on_select, 1, kSwitch},
      {"MemorySaveMode", &c.memory_save_mode, 0, kSwitch},
      {"AnimQuality", &c.anim_quality, 0, kSwitch},
      {"DatePanel", &c.date_panel, 1, kSwitch},
      // The number of a window template picture, "sys_tw" and one digit.
      {"TXWStyle", &c.txw_style, 1, {0, 9}},
      // As the font size box forces it.
      {"FONTSIZE", &c.font_size, 24, {16, 24}},
      {"FONTBOLD", &c.font_bold, 0, kSwitch},
      {"FONTAA", &c.font_aa, 0, kSwitch},
      {"TXBG_R", &c.txbg_r, 0, kColourLevel},
      {"TXBG_G", &c.txbg_g, 0, kColourLevel},
      {"TXBG_B", &c.txbg_b, 0, kColourLevel},
      {"TXBG_A", &c.txbg_a, 100, kColourLevel},
      // 0 fits the picture to the window; 1-8 scale it by that whole factor.
      {"WindowScale", &c.window_scale, 0, {0, 8}},
      // 0 nearest, 1 smooth.
      {"ScaleFilter", &c.scale_filter, 1, kSwitch},
      {"VolumePreview", &c.volume_preview, 1, kSwitch},
      {"AutoSave", &c.auto_save, 1, kSwitch},
      // Saves of slots 1-60 are remembered; 0 when none was.
      {"LastSaveSlot", &c.last_save_slot, 0, {0, 60}},
      // A count of completed games.
      {"Clear", &c.clear_count, 0, {0, std::numeric_limits<int>::max()}},
      {"GamePad", &c.game_pad, 1, kSwitch},
      {"Speech", &c.speech, 0, kSwitch},
      {"TextHook", &c.text_hook, 0, kSwitch},
  };
  values.insert(values.end(), rest.begin(), rest.end());
  for (int i = 0; i < 10; ++i) {
    // The scripts' own numbers G0-G9: any one is theirs to keep.
    values.push_back(
        {Numbered("GV%02d", i), &c.global_values[static_cast<std::size_t>(i)], 0, kAnyNumber});
  }
  return values;
}

}  // namespace

void ReadFolderSettings(const platform::SettingsStore& store, std::string_view program_folder,
                        Configuration& config) {
  config.cd_dir = WithSeparator(store.ReadString(kGameKey, "CDDir", "NULL"));
  config.game_dir =
      store.ReadString(kGameKey, "GameDir", WithSeparator(std::string(program_folder)));
}

void ShowSettingsProblems(platform::SettingsStore& store, platform::Platform& platform) {
  store.SetProblemListener(
      [&platform](platform::SettingsProblem problem, std::string_view message) {
        std::string_view text = kSettingsNotSavedText;
        if (problem == platform::SettingsProblem::Unreadable ||
            problem == platform::SettingsProblem::NotAFile) {
          text = kSettingsUnreadableText;
        } else if (problem == platform::SettingsProblem::ReadOnly) {
          text = kSettingsReadOnlyText;
        }
        platform.ShowMessageBox(
            platform::Utf8ToCp932Lossy(std::string(text) + "\n" + std::string(message)),
            platform::Utf8ToCp932Lossy(kSettingsProblemCaption), platform::MessageButtons::Ok,
            platform::MessageIcon::Warning);
      },
      platform.TellsMessageBoxesOnStandardError());
}

void LoadConfiguration(platform::SettingsStore& store, int screen_width, int screen_height,
                       Configuration& config) {
  platform::SettingValues clamped;
  for (const IntegerValue& value : IntegerValues(config, screen_width, screen_height)) {
    const auto stored = store.Read(kGameKey, value.name);
    const auto number = stored ? platform::ParseSettingInteger(*stored) : std::nullopt;
    *value.field = number ? value.range.Clamp(*number) : value.fallback;
    if (number && *value.field != *number) {
      clamped.emplace_back(value.name, std::to_string(*value.field));
    }
  }
  config.font_name =
      store.ReadString(kGameKey, "FontName", platform::Utf8ToCp932Lossy(kDefaultFontNameUtf8));
  config.player_name =
      store.ReadString(kGameKey, "PlayerName", platform::Utf8ToCp932Lossy(kDefaultPlayerNameUtf8));
  config.player_name2 = store.ReadString(kGameKey, "PlayerName2",
                                         platform::Utf8ToCp932Lossy(kDefaultPlayerName2Utf8));
  if (!clamped.empty()) store.WriteMany(kGameKey, clamped);
}

bool WriteSetting(platform::SettingsStore& store, std::string_view name, std::string_view value) {
  return store.Write(kGameKey, name, value);
}

bool WriteSetting(platform::SettingsStore& store, std::string_view name, int value) {
  return store.WriteInteger(kGameKey, name, value);
}

}  // namespace vrd::shell
