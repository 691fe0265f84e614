/*
 * Plays voices, effects and animation sounds, each kind in a fixed slot that holds at most one
 * device buffer. PlaySoundByName looks the name up, reads and decodes the entry, and passes the
 * wave to StartInSlot, which replaces the slot's former sound. InitSound has to find a device
 * first, as playback is skipped while none is available. The music slots share the stop and volume
 * code here, but their buffers are filled elsewhere.
 */
#include "engine/sound/sound.h"

#include <algorithm>

#include "engine/archive/archive_set.h"
#include "engine/shell/tform1.h"
#include "engine/sound/ogg_voice.h"
#include "engine/sound/wady.h"

namespace vrd::sound {

namespace {

platform::SoundDevice& Device(TForm1& form) {
  return form.platform.Sound();
}

void StartInSlot(TForm1& form, int slot, const DecodedWave& wave, bool looping) {
  // Stopping comes before the checks, so a wave that cannot be played still silences the slot.
  StopSlot(form, slot);
  const auto channels = static_cast<std::size_t>(wave.format.channels);
  if (channels == 0 || wave.samples.size() < channels) return;
  platform::SoundDevice& device = Device(form);
  // The buffer length is in frames: 44100 stereo samples make 22050.
  const platform::SoundBufferId id =
      device.CreateBuffer({wave.format.channels, wave.format.rate}, wave.samples.size() / channels);
  if (id == platform::kNoSoundBuffer) return;
  device.WriteBuffer(id, 0, wave.samples);
  device.SetPlayPosition(id, 0);
  device.SetVolume(id, SlotVolume(form, slot));
  device.Play(id, looping);
  form.sound.slots[static_cast<std::size_t>(slot)] = id;
}

constexpr std::string_view kVoiceKind = "voice";
constexpr std::string_view kEffectKind = "sound effect";
constexpr std::string_view kCannotBeRead = "cannot be read";
constexpr std::string_view kCannotBeDecoded = "cannot be decoded";

}  // namespace

// Clearing the id through the reference makes a second call harmless and keeps a released buffer
// from being used again. The slot must be a valid index, as it is not checked.
void StopSlot(TForm1& form, int slot) {
  platform::SoundBufferId& id = form.sound.slots[static_cast<std::size_t>(slot)];
  if (id == platform::kNoSoundBuffer) return;
  platform::SoundDevice& device = Device(form);
  if (device.IsPlaying(id)) device.Stop(id);
  device.ReleaseBuffer(id);
  id = platform::kNoSoundBuffer;
}

int SlotVolume(const TForm1& form, int slot) {
  const shell::Configuration& config = form.config;
  switch (slot) {
    case kVoiceSlot:
      return config.vol1;
    case kEffectSlot:
    case kLoopingEffectSlot:
    case kAnimationSoundSlot:
      return config.vol2;
    case kMusicSlot:
    case kMusicSpareSlot:
      return config.vol3;
    default:
      return config.vol4;
  }
}

bool InitSound(TForm1& form) {
  platform::SoundDevice& device = Device(form);
  form.sound.available = device.Available();
  if (!form.sound.available) return false;
  form.sound.master_volume = device.MasterVolume();
  // A decoder from an earlier call is kept, so its large buffers are allocated once. Without a
  // device this is not reached and the decoder may be null, which is why the music code tests
  // "available" before using it.
  if (!form.sound.music.decoder) form.sound.music.decoder = std::make_unique<MusicDecoder>();
  form.sound.music.source = MusicSourceKind::Stopped;
  return true;
}

void StartSoundSystem(TForm1& form) {
  InitSound(form);
  // Set even when no device was found; "available" is what tells the two cases apart.
  form.sound.started = true;
}

// Voices win over effects when both are searched. The result points into `archives`, so it is
// valid only while those lists stay unchanged.
std::optional<SoundEntry> FindSound(const archive::ArchiveSet& archives, std::string_view name,
                                    bool voices, bool effects) {
  if (voices) {
    // The later voice archives override the earlier ones.
    for (std::size_t a = archives.voices.size(); a-- > 0;) {
      const int entry = archive::FindEntry(archives.voices[a], name);
      if (entry >= 0) return SoundEntry{&archives.voices[a], entry, /*voice=*/true, false};
    }
  }
  if (effects) {
    for (std::size_t a = 0; a < archives.effects.size(); ++a) {
      const int entry = archive::FindEntry(archives.effects[a], name);
      if (entry < 0) continue;
      // Only the last effect archive holds looping sounds; with three archives that is index 2. A
      // name also present in an earlier one is found there first and plays once.
      const bool looping = a == archives.effects.size() - 1;
      return SoundEntry{&archives.effects[a], entry, /*voice=*/false, looping};
    }
  }
  return std::nullopt;
}

// Returns 1 when the name is not found or its entry cannot be read, otherwise 0, which also covers
// a missing device and an undecodable entry. With voices switched off, the name can still match an
// effect.
int PlaySoundByName(TForm1& form, std::string_view name) {
  if (!form.sound.available) return 0;
  const std::optional<SoundEntry> found =
      FindSound(form.archives, name, form.config.cv1 != 0, form.config.se_enabled != 0);
  if (!found) return 1;
  const std::string_view kind = found->voice ? kVoiceKind : kEffectKind;
  const auto bytes = archive::ReadEntry(*found->index, found->entry,
                                        found->voice ? kMaxVoicePcmBytes : kMaxWadyPcmBytes);
  if (!bytes) {
    archive::ReportDamagedEntry(*found->index, found->entry, kind, kCannotBeRead);
    return 1;
  }
  const auto wave = found->voice ? DecodeOggVoice(*bytes) : DecodeWadyEffect(*bytes);
  if (!wave) {
    // Told, and play goes on without the sound, as it always has.
    archive::ReportDamagedEntry(*found->index, found->entry, kind, kCannotBeDecoded);
    return 0;
  }
  if (found->voice) {
    StartInSlot(form, kVoiceSlot, *wave, /*looping=*/false);
    return 0;
  }
  // Separate slots let a one-shot effect sound over a looping one without ending it.
  StartInSlot(form, found->looping ? kLoopingEffectSlot : kEffectSlot, *wave, found->looping);
  if (found->looping) form.sound.looping_effect = std::string(name);
  return 0;
}

void PlayCue(TForm1& form, std::string_view name) {
  if (form.flags.skip_state != shell::kSkipOff) return;
  PlaySoundByName(form, name);
}

// Looks at the indexes only and ignores the voice and effect switches. It also searches the wave
// archives, which FindSound does not, so true does not promise that PlaySoundByName will find the
// name.
bool SoundExists(TForm1& form, std::string_view name) {
  const archive::ArchiveSet& archives = form.archives;
  const auto found_in = [name](const auto& indexes) {
    return std::any_of(indexes.begin(), indexes.end(), [name](const archive::ArchiveIndex& index) {
      return archive::FindEntry(index, name) >= 0;
    });
  };
  return found_in(archives.voices) || found_in(archives.waves) || found_in(archives.effects);
}

void ReplayVoice(TForm1& form) {
  PlayCue(form, form.sound.last_voice);
}

void PlayAnimationSound(TForm1& form, std::span<const std::uint8_t> entry) {
  if (!form.sound.available) return;
  const auto sound = DecodeWadyByteSound(entry);
  if (sound) {
    StartInSlot(form, kAnimationSoundSlot, *sound, /*looping=*/false);
  } else {
    // An undecodable entry still ends the previous animation sound.
    StopSlot(form, kAnimationSoundSlot);
  }
}

bool IsVoicePlaying(TForm1& form) {
  const platform::SoundBufferId id = form.sound.slots[kVoiceSlot];
  return form.sound.available && id != platform::kNoSoundBuffer && Device(form).IsPlaying(id);
}

void StopVoice(TForm1& form) {
  StopSlot(form, kVoiceSlot);
}

// Slot and name are cleared together, so no name is left for an effect that has stopped.
void StopLoopingEffect(TForm1& form) {
  StopSlot(form, kLoopingEffectSlot);
  form.sound.looping_effect.clear();
}

void StopAnimationSound(TForm1& form) {
  StopSlot(form, kAnimationSoundSlot);
}

// Releases the buffers only; the looping effect's name and the music state stay as they were.
// RefillMusic then does nothing, because its slot is empty.
void StopAllChannels(TForm1& form) {
  for (int slot = 0; slot < kSlotCount; ++slot) StopSlot(form, slot);
}

void ApplyVolumes(TForm1& form) {
  if (!form.sound.available) return;
  platform::SoundDevice& device = Device(form);
  device.SetMasterVolume(form.sound.master_volume);
  MusicState& music = form.sound.music;
  // A running fade keeps its own level; otherwise the music follows "Vol3".
  if (!music.fading) music.volume = form.config.vol3;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const platform::SoundBufferId id = form.sound.slots[static_cast<std::size_t>(slot)];
    if (id == platform::kNoSoundBuffer) continue;
    // The music slot takes its level from the music state, so a change of settings during a fade
    // does not jump back to the configured volume.
    device.SetVolume(id, slot == kMusicSlot ? music.volume : SlotVolume(form, slot));
  }
}

}  // namespace vrd::sound
