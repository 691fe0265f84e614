// Sound channels, voices, effects and streamed music: the engine's side of
// the sound output. Each kind of sound owns a slot of the channel table, and a
// new sound of a kind replaces the previous one.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/archive/archive_set.h"
#include "engine/sound/music_stream.h"
#include "platform/sound_device.h"

namespace vrd {
class TForm1;
}

namespace vrd::sound {

enum SoundSlot : int {
  kVoiceSlot = 0,
  kEffectSlot = 1,
  kLoopingEffectSlot = 2,
  kMusicSlot = 3,
  kMusicSpareSlot = 4,  // stopped when music starts; nothing plays there
  kAnimationSoundSlot = 5,
  kSlotCount = 8,  // 6 and 7 are reserved
};

// The quietest setting the volume sliders offer; a fade stops below it.
inline constexpr int kQuietestVolume = -3000;

enum class MusicSourceKind { Stopped = 0, Archive = 1, Animation = 2 };

struct MusicState {
  MusicSourceKind source = MusicSourceKind::Stopped;
  std::unique_ptr<FileMusicSource> archive_file;  // while a track streams from the archive
  MusicSource* animation_stream = nullptr;        // owned by the playing animation
  std::unique_ptr<MusicDecoder> decoder;          // allocated at sound set-up
  int next_quarter = 0;
  int volume = 0;
  bool fading = false;
  int fade_value = 0;
  int fade_step = 0;
};

struct SoundState {
  bool started = false;
  bool available = false;  // false: every operation does nothing and succeeds
  std::array<platform::SoundBufferId, kSlotCount> slots{};
  int master_volume = 0;
  std::string last_voice;      // CP932
  std::string looping_effect;  // the name playing in the looping slot, for saves
  MusicState music;
};

// Set-up at the start of play; returns whether sound is available.
bool InitSound(TForm1& form);
void StartSoundSystem(TForm1& form);

// Where a sound name is found: in the voice archives, later ones first (when
// voices are on), then in the effect archives in order (when effects are on);
// the last effect archive holds the looping effects.
struct SoundEntry {
  const archive::ArchiveIndex* index = nullptr;
  int entry = -1;
  bool voice = false;
  bool looping = false;
};
std::optional<SoundEntry> FindSound(const archive::ArchiveSet& archives, std::string_view name,
                                    bool voices, bool effects);

// The music archive's entry name of track N: "M" and two digits.
std::string MusicEntryName(int track);

// The track number of a "music " command's arguments: an optional sign and
// digits after blanks; anything else reads as 0. Negative numbers fade out.
int MusicCommandTrack(std::string_view arguments);
// The sound a "voice ", "se " or "seloop " command names: its arguments
// without surrounding blanks.
std::string_view SoundCommandName(std::string_view arguments);

// 0 when the name was found and started (or sound is off), 1 when it is in no
// searched archive or its archive cannot be read.
int PlaySoundByName(TForm1& form, std::string_view name);
// PlaySoundByName, except while message skip is on.
void PlayCue(TForm1& form, std::string_view name);
// Whether the name is in a voice, wave or effect archive.
bool SoundExists(TForm1& form, std::string_view name);
void ReplayVoice(TForm1& form);
// A byte-coded WADY entry from an animation file, played once.
void PlayAnimationSound(TForm1& form, std::span<const std::uint8_t> entry);

bool IsVoicePlaying(TForm1& form);
// Stops and releases a slot's buffer and empties the slot.
void StopSlot(TForm1& form, int slot);
void StopVoice(TForm1& form);
void StopLoopingEffect(TForm1& form);
void StopAnimationSound(TForm1& form);
void StopAllChannels(TForm1& form);
// The master volume and every existing slot's volume from the settings.
void ApplyVolumes(TForm1& form);
// The configured attenuation of a slot.
int SlotVolume(const TForm1& form, int slot);

}  // namespace vrd::sound
