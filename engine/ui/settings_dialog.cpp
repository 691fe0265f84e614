/*
 * Puts each setting into effect as it is changed. A setter normally updates form.config and writes
 * the same value to the saved settings, through Store for numbers, and then tells the part of the
 * engine concerned. Font changes rebuild the glyphs at once; they and the window colours also
 * raise settings_changed for the work left until the dialog closes. The on/off switches share one
 * table that ties each to its saved name and its configuration field.
 */
#include "engine/ui/settings_dialog.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/render/picture.h"
#include "engine/shell/tform1.h"
#include "engine/sound/music.h"
#include "engine/text/glyphs.h"
#include "platform/dialog.h"
#include "platform/fonts/font_lookup.h"
#include "platform/text_codec.h"

namespace vrd::ui {
namespace {

using shell::Configuration;

// The member pointer lets SetSwitch and SwitchOn handle every switch with the same code.
struct SwitchEntry {
  SettingsSwitch which;
  const char* name;
  int Configuration::*field;
  // Font switches change the glyphs and the window template.
  bool redraws_text;
};

// Each switch handed to SetSwitch or SwitchOn needs a row here, because EntryOf uses the search
// result directly. The names are the keys of the saved settings; renaming one would orphan the
// value stored under it.
constexpr std::array<SwitchEntry, 15> kSwitches{{
    {SettingsSwitch::StopAtUnread, "Seen", &Configuration::seen, false},
    {SettingsSwitch::BreakOnSelect, "BreakonSelect", &Configuration::break_on_select, false},
    {SettingsSwitch::MemorySave, "MemorySaveMode", &Configuration::memory_save_mode, false},
    {SettingsSwitch::Music, "BGM_ENA", &Configuration::bgm_enabled, false},
    {SettingsSwitch::Voices, "CV1", &Configuration::cv1, false},
    {SettingsSwitch::MaleVoices, "CV2", &Configuration::cv2, false},
    {SettingsSwitch::Effects, "SE_ENA", &Configuration::se_enabled, false},
    {SettingsSwitch::VoiceThroughClick, "CV_THROUGH", &Configuration::cv_through, false},
    {SettingsSwitch::FontBold, "FONTBOLD", &Configuration::font_bold, true},
    {SettingsSwitch::FontAntiAlias, "FONTAA", &Configuration::font_aa, true},
    {SettingsSwitch::VolumePreview, "VolumePreview", &Configuration::volume_preview, false},
    {SettingsSwitch::AutoSave, "AutoSave", &Configuration::auto_save, false},
    {SettingsSwitch::GamePad, "GamePad", &Configuration::game_pad, false},
    {SettingsSwitch::Speech, "Speech", &Configuration::speech, false},
    {SettingsSwitch::TextHook, "TextHook", &Configuration::text_hook, false},
}};

const SwitchEntry& EntryOf(SettingsSwitch which) {
  return *std::find_if(kSwitches.begin(), kSwitches.end(),
                       [which](const SwitchEntry& entry) { return entry.which == which; });
}

// A change the window template and the glyphs must follow: the glyphs at
// once, the template by ApplySettings when the dialog closes.
void TextLookChanged(TForm1& form) {
  text::RebuildGlyphCache(form);
  form.ui.settings_changed = true;
}

// Keeps the engine's copy and the saved value equal. The value is taken as it comes, so callers
// limit it first where a range applies.
void Store(TForm1& form, std::string_view name, int value, int& engine_copy) {
  engine_copy = value;
  shell::WriteSetting(form.settings, name, value);
}

}  // namespace

int ClampFontSize(int size) {
  return std::clamp(size, kSmallestFontSize, kLargestFontSize);
}

void SetSwitch(TForm1& form, SettingsSwitch which, bool on) {
  const SwitchEntry& entry = EntryOf(which);
  // Stored before the follow-ups below, so they already find the new value in form.config.
  Store(form, entry.name, on ? 1 : 0, form.config.*entry.field);
  if (entry.redraws_text) TextLookChanged(form);
  // Music is restarted for on and off alike, while effects and speech need action only when
  // switched off.
  if (which == SettingsSwitch::Music) sound::RestartMusic(form);
  if (which == SettingsSwitch::Effects && !on) sound::StopLoopingEffect(form);
  if (which == SettingsSwitch::GamePad) form.platform.SetGameControllers(on);
  if (which == SettingsSwitch::Speech && !on) form.platform.SilenceSpeech();
}

bool SwitchOn(const TForm1& form, SettingsSwitch which) {
  return form.config.*EntryOf(which).field != 0;
}

void SetScreenMode(TForm1& form, int mode) {
  Store(form, "SMode", mode, form.config.smode);
}
void SetTransitionSpeed(TForm1& form, int speed) {
  Store(form, "GMode", speed, form.config.gmode);
}
void SetTextSpeed(TForm1& form, int speed) {
  Store(form, "Delay", speed, form.config.delay);
}

void SetEffectCategory(TForm1& form, int category, bool on) {
  // A category outside the table is ignored; category 3 is saved as "SE3".
  if (category < 0 || category >= static_cast<int>(form.config.se_categories.size())) return;
  Store(form, "SE" + std::to_string(category), on ? 1 : 0,
        form.config.se_categories[static_cast<std::size_t>(category)]);
}

void SetVolume(TForm1& form, VolumeKind kind, int volume) {
  // Limited before storing, so neither the configuration nor the saved settings hold a volume out
  // of range.
  volume = std::clamp(volume, kQuietestVolume, kLoudestVolume);
  switch (kind) {
    case VolumeKind::Voice:
      Store(form, "Vol1", volume, form.config.vol1);
      break;
    case VolumeKind::Effects:
      Store(form, "Vol2", volume, form.config.vol2);
      break;
    case VolumeKind::Music:
      Store(form, "Vol3", volume, form.config.vol3);
      break;
  }
  // Comes before the preview, so the sample is heard at the new volume.
  sound::ApplyVolumes(form);
  if (form.config.volume_preview == 0) return;
  // The music is heard as it plays; voices and effects get a sample, one at a
  // time, so dragging a slider does not pile sounds up.
  if (kind == VolumeKind::Voice && !sound::IsVoicePlaying(form)) {
    sound::PlaySoundByName(form, kSampleVoice);
  } else if (kind == VolumeKind::Effects) {
    sound::PlaySoundByName(form, kSampleEffect);
  }
}

void SetMasterVolume(TForm1& form, int volume) {
  // Kept in the sound state only; unlike the volumes above it is not written to the settings.
  form.sound.master_volume = std::clamp(volume, kQuietestVolume, kLoudestVolume);
  sound::ApplyVolumes(form);
}

void PlaySampleVoice(TForm1& form) {
  sound::PlaySoundByName(form, kSampleVoice);
}

void SetFontName(TForm1& form, const std::string& cp932_name) {
  form.config.font_name = cp932_name;
  // Written directly because Store handles only whole numbers.
  shell::WriteSetting(form.settings, "FontName", cp932_name);
  TextLookChanged(form);
}

void SetFontSize(TForm1& form, int size) {
  Store(form, "FONTSIZE", ClampFontSize(size), form.config.font_size);
  TextLookChanged(form);
}

void SetWindowColour(TForm1& form, WindowColour part, int level) {
  // A level of 300 becomes 255 and a negative one 0.
  level = std::clamp(level, 0, 255);
  Configuration& config = form.config;
  switch (part) {
    case WindowColour::Red:
      Store(form, "TXBG_R", level, config.txbg_r);
      break;
    case WindowColour::Green:
      Store(form, "TXBG_G", level, config.txbg_g);
      break;
    case WindowColour::Blue:
      Store(form, "TXBG_B", level, config.txbg_b);
      break;
    case WindowColour::Opacity:
      Store(form, "TXBG_A", level, config.txbg_a);
      break;
  }
  // The glyphs do not depend on these colours here, so only the flag is raised and no cache is
  // rebuilt.
  form.ui.settings_changed = true;
}

void DefaultWindowColour(TForm1& form) {
  // Going through SetWindowColour saves the defaults too, not just the engine's copy.
  SetWindowColour(form, WindowColour::Red, 0);
  SetWindowColour(form, WindowColour::Green, 0);
  SetWindowColour(form, WindowColour::Blue, 0);
  SetWindowColour(form, WindowColour::Opacity, kDefaultWindowOpacity);
}

void SetWindowScale(TForm1& form, int scale) {
  // Has to be stored first, since ApplyWindowScaling takes its values from the configuration.
  Store(form, "WindowScale", scale, form.config.window_scale);
  ApplyWindowScaling(form);
}

void SetScaleFilter(TForm1& form, int filter) {
  Store(form, "ScaleFilter", filter, form.config.scale_filter);
  ApplyWindowScaling(form);
}

void ApplyWindowScaling(TForm1& form) {
  // Both options are passed together, so changing one keeps the other as configured. Any nonzero
  // value counts as on.
  form.platform.SetScaling(
      {.whole_factors = form.config.window_scale != 0, .smooth = form.config.scale_filter != 0});
}

// Keeps the faces whose name has at least one byte of 0x80 or above, in their original order; a
// plain ASCII name such as "Arial" is dropped.
std::vector<std::string> FacesWithJapaneseNames(std::span<const std::string> faces) {
  std::vector<std::string> kept;
  for (const std::string& face : faces) {
    // The empty test must come first, because front() needs a character. On Windows a leading '@'
    // marks the variant of a font for vertical writing.
    if (face.empty() || face.front() == '@') continue;
    if (std::any_of(face.begin(), face.end(),
                    [](char c) { return (static_cast<unsigned char>(c) & 0x80u) != 0; })) {
      kept.push_back(face);
    }
  }
  return kept;
}

}  // namespace vrd::ui
