// Sound channels and music: the routines the spine calls.
#pragma once

#include <string_view>

namespace vrd {
class TForm1;
}

namespace vrd::sound {

struct SoundState {
  bool started = false;
};

void StartSoundSystem(TForm1& form);
bool IsVoicePlaying(TForm1& form);
void RefillMusic(TForm1& form);
void StopMusic(TForm1& form);
// Re-applies the configured volumes to the sound slots.
void ApplyVolumes(TForm1& form);
// Plays a sound effect by name (CP932), looked up in the sound archives.
void PlaySoundByName(TForm1& form, std::string_view name);
// Script commands; arguments are the text from the command's argument offset.
void CommandMusic(TForm1& form, std::string_view arguments);
void CommandVoice(TForm1& form, std::string_view arguments);
void CommandSe(TForm1& form, std::string_view arguments);
void CommandSeLoop(TForm1& form, std::string_view arguments);
void StopLoopingEffect(TForm1& form);

}  // namespace vrd::sound
