#include "engine/shell/configuration.h"

#include <cstdio>

#include "platform/text_codec.h"

namespace vrd::shell {
namespace {

using platform::kGameKey;

std::string WithSeparator(std::string folder) {
  if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder += '/';
  return folder;
}

}  // namespace

void ReadFolderSettings(const platform::SettingsStore& store, std::string_view program_folder,
                        Configuration& config) {
  config.cd_dir = WithSeparator(store.ReadString(kGameKey, "CDDir", "NULL"));
  config.game_dir =
      store.ReadString(kGameKey, "GameDir", WithSeparator(std::string(program_folder)));
}

void LoadConfiguration(const platform::SettingsStore& store, int screen_width, int screen_height,
                       Configuration& config) {
  auto integer = [&](std::string_view name, int fallback) {
    return store.ReadInteger(kGameKey, name, fallback);
  };
  config.left = integer("Left", (screen_width - 808) / 2);
  config.top = integer("Top", (screen_height - 650) / 2);
  config.bgm_enabled = integer("BGM_ENA", 1);
  config.se_enabled = integer("SE_ENA", 1);
  config.cv1 = integer("CV1", 1);
  config.cv2 = integer("CV2", 1);
  config.cv_through = integer("CV_THROUGH", 0);
  char name[16];
  for (int i = 0; i < 5; ++i) {
    std::snprintf(name, sizeof name, "SE%d", i);
    config.se_categories[i] = integer(name, 1);
    std::snprintf(name, sizeof name, "SE_LVL%d", i);
    config.se_levels[i] = integer(name, 0);
  }
  config.vol1 = integer("Vol1", 0);
  config.vol2 = integer("Vol2", -1200);
  config.vol3 = integer("Vol3", -1800);
  config.vol4 = integer("Vol4", -800);
  config.direct_sound_global = integer("DirectSoundGlobal", 0);
  config.delay = integer("Delay", 0);
  config.gmode = integer("GMode", 0);
  config.smode = integer("SMode", 0);
  config.skip_mode = integer("SkipMode", 0);
  config.seen = integer("Seen", 1);
  config.break_on_select = integer("BreakonSelect", 1);
  config.memory_save_mode = integer("MemorySaveMode", 0);
  config.anim_quality = integer("AnimQuality", 0);
  config.date_panel = integer("DatePanel", 1);
  config.txw_style = integer("TXWStyle", 1);
  config.font_name =
      store.ReadString(kGameKey, "FontName", platform::Utf8ToCp932Lossy(kDefaultFontNameUtf8));
  config.font_size = integer("FONTSIZE", 24);
  config.font_bold = integer("FONTBOLD", 0);
  config.font_aa = integer("FONTAA", 0);
  config.txbg_r = integer("TXBG_R", 0);
  config.txbg_g = integer("TXBG_G", 0);
  config.txbg_b = integer("TXBG_B", 0);
  config.txbg_a = integer("TXBG_A", 100);
  config.window_scale = integer("WindowScale", 0);
  config.scale_filter = integer("ScaleFilter", 1);
  config.volume_preview = integer("VolumePreview", 1);
  config.player_name =
      store.ReadString(kGameKey, "PlayerName", platform::Utf8ToCp932Lossy(kDefaultPlayerNameUtf8));
  config.player_name2 = store.ReadString(kGameKey, "PlayerName2",
                                         platform::Utf8ToCp932Lossy(kDefaultPlayerName2Utf8));
  config.last_save_slot = integer("LastSaveSlot", 0);
  for (int i = 0; i < 10; ++i) {
    std::snprintf(name, sizeof name, "GV%02d", i);
    config.global_values[i] = integer(name, 0);
  }
  config.clear_count = integer("Clear", 0);
}

bool WriteSetting(platform::SettingsStore& store, std::string_view name, std::string_view value) {
  return store.Write(kGameKey, name, value);
}

bool WriteSetting(platform::SettingsStore& store, std::string_view name, int value) {
  return store.WriteInteger(kGameKey, name, value);
}

}  // namespace vrd::shell
