// The settings dialog: what each of its controls writes to the settings and
// changes in the running engine (plain routines, also used by tests), and the
// dialog that lays the controls out.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vrd {
class TForm1;
}
namespace vrd::platform {
class Dialog;
}

namespace vrd::ui {

// The font-size box takes 16 to 24; anything typed outside is brought back in.
inline constexpr int kSmallestFontSize = 16;
inline constexpr int kLargestFontSize = 24;
int ClampFontSize(int size);

// Volumes are attenuations in hundredths of a decibel.
inline constexpr int kQuietestVolume = -3000;
inline constexpr int kLoudestVolume = 0;
inline constexpr int kDefaultWindowOpacity = 100;

// The sound a voice-volume change and the test button play.
inline constexpr std::string_view kSampleVoice = "SAMPLECV";
// The sound an effect-volume change plays when previews are on.
inline constexpr std::string_view kSampleEffect = "SSE01";

// The integer settings the dialog writes, by the names the settings file uses.
enum class SettingsSwitch {
  StopAtUnread,       // "Seen"
  BreakOnSelect,      // "BreakonSelect"
  MemorySave,         // "MemorySaveMode"
  Music,              // "BGM_ENA": the requested track starts again when on
  Voices,             // "CV1"
  MaleVoices,         // "CV2"
  Effects,            // "SE_ENA": off stops the looping effect at once
  VoiceThroughClick,  // "CV_THROUGH"
  FontBold,           // "FONTBOLD": glyphs rebuilt, changed mark
  FontAntiAlias,      // "FONTAA": glyphs rebuilt, changed mark
  VolumePreview,      // "VolumePreview": volume changes play a sample
  AutoSave,           // "AutoSave": automatic saves at choices and on closing
  GamePad,            // "GamePad": game controllers taken
  Speech,             // "Speech": text read aloud; off silences it at once
  TextHook,           // "TextHook": every page offered to the clipboard
};
void SetSwitch(TForm1& form, SettingsSwitch which, bool on);
bool SwitchOn(const TForm1& form, SettingsSwitch which);

// Written now, taken into the engine by ApplySettings when the dialog closes.
void SetScreenMode(TForm1& form, int mode);        // "SMode"
void SetTransitionSpeed(TForm1& form, int speed);  // "GMode"
void SetTextSpeed(TForm1& form, int speed);        // "Delay"

void SetEffectCategory(TForm1& form, int category, bool on);  // "SE0" ... "SE4"

enum class VolumeKind { Voice, Effects, Music };  // "Vol1", "Vol2", "Vol3"
void SetVolume(TForm1& form, VolumeKind kind, int volume);
// Not stored: the whole device's volume for this run.
void SetMasterVolume(TForm1& form, int volume);
// The voice test button.
void PlaySampleVoice(TForm1& form);

void SetFontName(TForm1& form, const std::string& cp932_name);
void SetFontSize(TForm1& form, int size);
enum class WindowColour { Red, Green, Blue, Opacity };  // "TXBG_R", "_G", "_B", "_A"
void SetWindowColour(TForm1& form, WindowColour part, int level);
// "Default": black at opacity 100.
void DefaultWindowColour(TForm1& form);

// How the picture fills the window: "WindowScale" 0 fit, 1 whole factors;
// "ScaleFilter" 0 nearest (sharp pixels), 1 smooth. Taken at once.
void SetWindowScale(TForm1& form, int scale);
void SetScaleFilter(TForm1& form, int filter);
// The window's look from the settings, at start-up and after a change.
void ApplyWindowScaling(TForm1& form);

// The faces the font list offers: names with a byte of the high half (a
// Japanese name) that do not start with "@" (the vertical-writing faces).
std::vector<std::string> FacesWithJapaneseNames(std::span<const std::string> faces);

// The key that switches reading aloud on and off, as the dialog names it.
inline constexpr char kSpeechKey = 'R';

// Re-reads the values the dialog shows from the settings (the engine's copy
// where one is missing) and clears the changed mark: what showing it does.
void ReadDialogSettings(TForm1& form);

// The dialog over `form`, its values read and its font list filled, as
// OpenSettings shows it.
std::unique_ptr<platform::Dialog> MakeSettingsDialog(TForm1& form);

// The dialog is shown by OpenSettings (ui.h), which runs ApplySettings when
// it closes.

}  // namespace vrd::ui
