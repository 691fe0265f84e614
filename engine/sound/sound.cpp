#include "engine/sound/sound.h"

#include "engine/shell/tform1.h"

namespace vrd::sound {

// Filled in with the sound channels and streamed music.
void StartSoundSystem(TForm1& form) { form.sound.started = true; }
bool IsVoicePlaying(TForm1& form) { return false; }
void RefillMusic(TForm1& form) {}
void StopMusic(TForm1& form) {}
void ApplyVolumes(TForm1& form) {}
void PlaySoundByName(TForm1& form, std::string_view name) {}
void CommandMusic(TForm1& form, std::string_view arguments) {}
void CommandVoice(TForm1& form, std::string_view arguments) {}
void CommandSe(TForm1& form, std::string_view arguments) {}
void CommandSeLoop(TForm1& form, std::string_view arguments) {}
void StopLoopingEffect(TForm1& form) {}

}  // namespace vrd::sound
