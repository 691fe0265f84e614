/*
 * Starts, fades, stops and refills the one streamed music track. RequestMusic takes a signed
 * number: positive starts that track, zero stops, negative fades out. StartTrack and
 * StartStreamFromAnimation both clear the old stream, have the decoder fill four seconds and hand
 * these to a looping device buffer. After that RefillMusic has to run regularly, as it advances
 * the fade and replaces the seconds already heard.
 */
#include "engine/sound/music.h"

#include <algorithm>
#include <cstdio>

#include "engine/archive/archive_set.h"
#include "engine/shell/tform1.h"
#include "engine/sound/sound.h"

namespace vrd::sound {

namespace {

constexpr int kQuarters = static_cast<int>(kMusicBufferSeconds);

// Stops whatever streams and closes its file before a new track starts.
void ResetForNewStream(TForm1& form, int volume) {
  MusicState& music = form.sound.music;
  music.volume = volume;
  // A fade left on would make the next tick lower the new track from the old one's level.
  music.fading = false;
  music.fade_value = 0;
  StopSlot(form, kMusicSlot);
  StopSlot(form, kMusicSpareSlot);
  music.archive_file.reset();
  music.animation_stream = nullptr;
  // The decoder keeps a raw pointer to its source, which may just have been closed, so RefillMusic
  // must see Stopped until a new start succeeds.
  music.source = MusicSourceKind::Stopped;
}

// The first four seconds are decoded; starts the looping buffer with them.
void StartLoopingBuffer(TForm1& form) {
  MusicState& music = form.sound.music;
  const MusicDecoder& decoder = *music.decoder;
  platform::SoundDevice& device = form.platform.Sound();
  const platform::SoundBufferId id =
      device.CreateBuffer({decoder.channels(), decoder.rate()},
                          kMusicBufferSeconds * static_cast<std::size_t>(decoder.rate()));
  // Quarter 0 is rewritten first, once the cursor has reached quarter 1, and then holds the fifth
  // second of music.
  music.next_quarter = 0;
  if (id == platform::kNoSoundBuffer) return;
  device.WriteBuffer(id, 0, decoder.FirstFourSeconds());
  device.SetPlayPosition(id, 0);
  device.SetVolume(id, music.volume);
  device.Play(id, /*looping=*/true);
  form.sound.slots[kMusicSlot] = id;
}

}  // namespace

std::string MusicEntryName(int track) {
  char name[16];
  std::snprintf(name, sizeof name, "M%02d", track);
  return name;
}

// A track of -8 is stored as request 0 and fades with step 8. kMusicPlaying turns 0 at once, so a
// request for 0 during the fade returns early and lets it run out. With music switched off, the
// wanted track stays in kMusicRequested.
void RequestMusic(TForm1& form, int track) {
  script::ValueTable& table = form.values.table;
  const int requested = std::max(track, 0);
  table.S(sys::kMusicRequested) = requested;
  if (requested == table.S(sys::kMusicPlaying)) return;
  if (form.config.bgm_enabled != 0) {
    if (track > 0) {
      StartTrack(form, track);
    } else if (track < 0) {
      FadeOutMusic(form, -track);
    } else {
      StopMusic(form);
    }
    table.S(sys::kMusicPlaying) = requested;
  } else {
    if (table.S(sys::kMusicPlaying) != 0) StopMusic(form);
    table.S(sys::kMusicPlaying) = 0;
  }
}

// The number is read first because the request for 0 overwrites it. That request also zeroes
// kMusicPlaying, without which the second one would return early as unchanged.
void RestartMusic(TForm1& form) {
  const int requested = form.values.table.S(sys::kMusicRequested);
  RequestMusic(form, 0);
  RequestMusic(form, requested);
}

// An absent entry returns before the reset, so the current track plays on; a failure after the
// reset leaves silence.
int StartTrack(TForm1& form, int track) {
  const archive::ArchiveIndex& index = form.archives.music;
  const int entry = archive::FindEntry(index, MusicEntryName(track));
  if (entry < 0) return 1;
  if (!form.sound.available) return 0;
  MusicState& music = form.sound.music;
  ResetForNewStream(form, form.config.vol3);
  auto file = FileMusicSource::Open(index.path);
  if (!file) return 1;
  const std::size_t at = static_cast<std::size_t>(entry);
  const MusicStartResult started = music.decoder->Start(*file, index.offsets[at], index.sizes[at]);
  if (started != MusicStartResult::Started) {
    archive::ReportDamagedEntry(index, entry, "music track",
                                started == MusicStartResult::NotWady
                                    ? "cannot be decoded (no WADY header)"
                                    : "cannot be played (unsupported format or too short)");
    return 1;
  }
  // Moving the unique_ptr leaves the source object where it is, so the pointer the decoder took in
  // Start stays valid.
  music.archive_file = std::move(file);
  music.source = MusicSourceKind::Archive;
  StartLoopingBuffer(form);
  return 0;
}

int StartStreamFromAnimation(TForm1& form, MusicSource& stream, std::uint64_t offset) {
  if (!form.sound.available) return 0;
  MusicState& music = form.sound.music;
  ResetForNewStream(form, form.config.vol3);
  if (music.decoder->Start(stream, offset, 0) != MusicStartResult::Started) return 1;
  music.animation_stream = &stream;
  music.source = MusicSourceKind::Animation;
  StartLoopingBuffer(form);
  return 0;
}

void FadeOutMusic(TForm1& form, int step) {
  MusicState& music = form.sound.music;
  // A fade from full volume runs too: "fading" rather than a non-zero level
  // says that one is on.
  music.fading = true;
  music.fade_value = music.volume;
  music.fade_step = step;
}

void StopMusic(TForm1& form) {
  MusicState& music = form.sound.music;
  if (music.source == MusicSourceKind::Stopped) return;
  music.source = MusicSourceKind::Stopped;
  StopSlot(form, kMusicSlot);
  music.archive_file.reset();
}

// Unlike StopMusic this does not return early when already Stopped, so the pointer to the
// animation's stream is dropped in that case too.
void StopMusicBuffer(TForm1& form) {
  MusicState& music = form.sound.music;
  music.source = MusicSourceKind::Stopped;
  StopSlot(form, kMusicSlot);
  music.animation_stream = nullptr;
}

void RefillMusic(TForm1& form) {
  const platform::SoundBufferId id = form.sound.slots[kMusicSlot];
  if (!form.sound.available || id == platform::kNoSoundBuffer) return;
  MusicState& music = form.sound.music;
  platform::SoundDevice& device = form.platform.Sound();
  if (music.fading) {
    music.fade_value -= music.fade_step;
    if (music.fade_value < kQuietestVolume) {
      StopMusic(form);
      music.fading = false;
      music.fade_value = 0;
      return;
    }
    music.volume = music.fade_value;
    device.SetVolume(id, music.volume);
  }
  if (music.source == MusicSourceKind::Stopped) return;
  MusicDecoder& decoder = *music.decoder;
  const auto second_frames = static_cast<std::size_t>(decoder.rate());
  // The clamp keeps the result within 0 to 3; next_quarter never takes another value, so the loop
  // below could not end on a 4.
  const int playing_quarter =
      std::min(static_cast<int>(device.PlayPosition(id) / second_frames), kQuarters - 1);
  // A late tick catches up here: at rate 22050 and position 50000 the cursor is in quarter 2, so
  // with next_quarter 0 the quarters 0 and 1 are written and the one being heard is left alone.
  while (playing_quarter != music.next_quarter) {
    device.WriteBuffer(id, static_cast<std::size_t>(music.next_quarter) * second_frames,
                       decoder.NextSecond());
    music.next_quarter = (music.next_quarter + 1) % kQuarters;
  }
}

int MusicCommandTrack(std::string_view arguments) {
  // A number with an optional sign; anything else reads as 0.
  std::size_t pos = arguments.find_first_not_of(' ');
  if (pos == std::string_view::npos) pos = arguments.size();
  bool negative = false;
  if (pos < arguments.size() && arguments[pos] == '-') {
    negative = true;
    ++pos;
  }
  int value = 0;
  // The limit stops the value at 999999 at most, far from overflow. " -12x" gives -12, and a lone
  // "-" gives 0.
  while (pos < arguments.size() && arguments[pos] >= '0' && arguments[pos] <= '9' &&
         value < 100000) {
    value = value * 10 + (arguments[pos] - '0');
    ++pos;
  }
  return negative ? -value : value;
}

void CommandMusic(TForm1& form, std::string_view arguments) {
  RequestMusic(form, MusicCommandTrack(arguments));
}

}  // namespace vrd::sound
