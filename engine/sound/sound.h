// Sound channels and music: the routines the spine calls.
#pragma once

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

}  // namespace vrd::sound
