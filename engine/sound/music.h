// Streamed music: one looping four-second buffer in the music slot, refilled a
// second (a quarter) at a time behind the play cursor, so three seconds are
// always decoded ahead and the timer never waits for the device.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/sound/music_stream.h"

namespace vrd {
class TForm1;
}

namespace vrd::sound {

// Music (track numbers as in the scripts: "M%02d" in the music archive).
void RequestMusic(TForm1& form, int track);
void RestartMusic(TForm1& form);
// 0 started; 1 absent, unreadable, not WADY or a format the stream refuses.
int StartTrack(TForm1& form, int track);
// Streams from an animation's stream, header at `offset`; the stream must
// outlive the music (the animation calls StopMusicBuffer before it goes).
int StartStreamFromAnimation(TForm1& form, MusicSource& stream, std::uint64_t offset);
void FadeOutMusic(TForm1& form, int step);
void StopMusic(TForm1& form);
void StopMusicBuffer(TForm1& form);
// Every timer tick: the fade, then the quarters the play cursor has left.
void RefillMusic(TForm1& form);

// The script's music command; arguments are the text from the command's
// argument offset.
void CommandMusic(TForm1& form, std::string_view arguments);

}  // namespace vrd::sound
