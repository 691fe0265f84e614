// The sound output the engine plays through: a table of sample buffers, each
// at its own format, that the device mixes together. A buffer is silent when
// created, filled by copying samples into it (the only moment the engine and
// the mixing thread share data), then played once or looping from its play
// position. Volumes are attenuations in hundredths of a decibel, 0 being full
// level.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vrd::platform {

struct SoundFormat {
  int channels = 1;  // 1 or 2; samples are interleaved 16-bit signed
  int rate = 22050;
};

using SoundBufferId = std::uint32_t;
inline constexpr SoundBufferId kNoSoundBuffer = 0;

// The quietest attenuation a buffer can be given; anything lower is taken as this.
inline constexpr int kMinVolume = -10000;
inline constexpr int kMaxVolume = 0;
inline constexpr int kMinSoundRate = 1000;
inline constexpr int kMaxSoundRate = 192000;

// Linear gain of an attenuation: 10^(v / 2000), v clamped to [kMinVolume, 0].
float GainFromVolume(int hundredths_db);

class SoundDevice {
 public:
  virtual ~SoundDevice() = default;

  // False when there is no output: every other call then does nothing.
  virtual bool Available() = 0;

  // A silent, stopped buffer of `frames` frames at position 0 and full volume;
  // kNoSoundBuffer for an unplayable format, zero frames or no memory.
  virtual SoundBufferId CreateBuffer(SoundFormat format, std::size_t frames) = 0;
  // Stops the buffer and forgets it; unknown ids are ignored.
  virtual void ReleaseBuffer(SoundBufferId id) = 0;
  // Copies interleaved samples into the buffer from frame `at_frame`; samples
  // past its end are dropped. False for an unknown buffer.
  virtual bool WriteBuffer(SoundBufferId id, std::size_t at_frame,
                           std::span<const std::int16_t> samples) = 0;

  virtual void Play(SoundBufferId id, bool looping) = 0;
  virtual void Stop(SoundBufferId id) = 0;
  // A one-shot buffer stops by itself at its end; a looping one wraps.
  virtual bool IsPlaying(SoundBufferId id) = 0;
  // In frames from the buffer's start.
  virtual std::size_t PlayPosition(SoundBufferId id) = 0;
  virtual void SetPlayPosition(SoundBufferId id, std::size_t frame) = 0;

  virtual void SetVolume(SoundBufferId id, int hundredths_db) = 0;
  virtual void SetMasterVolume(int hundredths_db) = 0;
  virtual int MasterVolume() = 0;
};

// The device of a machine without sound output.
class NullSoundDevice final : public SoundDevice {
 public:
  bool Available() override { return false; }
  SoundBufferId CreateBuffer(SoundFormat, std::size_t) override { return kNoSoundBuffer; }
  void ReleaseBuffer(SoundBufferId) override {}
  bool WriteBuffer(SoundBufferId, std::size_t, std::span<const std::int16_t>) override {
    return false;
  }
  void Play(SoundBufferId, bool) override {}
  void Stop(SoundBufferId) override {}
  bool IsPlaying(SoundBufferId) override { return false; }
  std::size_t PlayPosition(SoundBufferId) override { return 0; }
  void SetPlayPosition(SoundBufferId, std::size_t) override {}
  void SetVolume(SoundBufferId, int) override {}
  void SetMasterVolume(int) override {}
  int MasterVolume() override { return 0; }
};

}  // namespace vrd::platform
