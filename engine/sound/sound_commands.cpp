#include "engine/sound/sound_commands.h"

#include <string>

#include "engine/archive/ascii.h"
#include "engine/shell/tform1.h"
#include "engine/sound/sound.h"
#include "engine/text/text.h"

namespace vrd::sound {

namespace {

// Effects named "SEH" + digit d belong to category d, which the settings can
// switch off. Names compare without regard to ASCII case, as the archive
// look-up does, so "seh2a" is the same effect as "SEH2A".
bool CategorySwitchedOff(const TForm1& form, std::string_view name) {
  if (name.size() < 4 || !StartsWithIgnoringAsciiCase(name, "SEH")) return false;
  const int category = name[3] - '0';
  if (category < 0 || category >= static_cast<int>(form.config.se_categories.size())) {
    return false;
  }
  return form.config.se_categories[static_cast<std::size_t>(category)] == 0;
}

}  // namespace

std::string_view SoundCommandName(std::string_view arguments) {
  const std::size_t first = arguments.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const std::size_t last = arguments.find_last_not_of(" \t\r\n");
  return arguments.substr(first, last - first + 1);
}

void CommandVoice(TForm1& form, std::string_view arguments) {
  std::string name(SoundCommandName(arguments));
  if (form.values.table.S(sys::kNamesChanged) != 0) {
    const std::string variant = name + "X";
    if (SoundExists(form, variant)) name = variant;
  }
  StartStoryVoice(form, name);
  text::AddVoiceMarkerToLog(form, name);
}

void StartStoryVoice(TForm1& form, std::string_view name) {
  text::AddToPageVoiceList(form, name);
  PlayCue(form, name);
  form.sound.last_voice = name;
}

void CommandSe(TForm1& form, std::string_view arguments) {
  const std::string_view name = SoundCommandName(arguments);
  if (CategorySwitchedOff(form, name)) return;
  PlaySoundByName(form, name);
}

void CommandSeLoop(TForm1& form, std::string_view arguments) {
  std::string name(SoundCommandName(arguments));
  if (CategorySwitchedOff(form, name)) return;
  // Category 4 comes in level variants: the ninth character (1-5) picks the
  // level setting that raises the eleventh. The raised character is taken
  // upper-cased, the way the archives hold it, so a name written in lower
  // case reaches the same variant.
  constexpr std::size_t kGroupAt = 8;
  constexpr std::size_t kVariantAt = 10;
  if (name.size() > kVariantAt && StartsWithIgnoringAsciiCase(name, "SEH4") &&
      name[kGroupAt] >= '1' && name[kGroupAt] <= '5') {
    const auto group = static_cast<std::size_t>(name[kGroupAt] - '1');
    name[kVariantAt] =
        static_cast<char>(AsciiUpper(name[kVariantAt]) + form.config.se_levels[group]);
  }
  PlaySoundByName(form, name);
}

}  // namespace vrd::sound
