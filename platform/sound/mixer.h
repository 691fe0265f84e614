// A software mixer behind the SoundDevice interface: every playing buffer is
// resampled linearly to the output rate, scaled by its gain and the master
// gain, summed in floating point and clipped to 16-bit stereo.
//
// One mutex guards the buffer table. The output side (an audio callback, or an
// offline caller) holds it while it mixes one output block; the engine side
// holds it only to copy samples in or change a buffer's state, so neither ever
// waits longer than one of those short sections.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <span>
#include <vector>

#include "platform/sound_device.h"

namespace vrd::platform {

class Mixer final : public SoundDevice {
 public:
  // The output is interleaved stereo at `output_rate`.
  explicit Mixer(int output_rate);

  int OutputRate() const { return output_rate_; }

  // Mixes output.size() / 2 frames into `output` and advances every playing
  // buffer by that much time.
  void Mix(std::span<std::int16_t> output);

  bool Available() override { return true; }
  SoundBufferId CreateBuffer(SoundFormat format, std::size_t frames) override;
  void ReleaseBuffer(SoundBufferId id) override;
  bool WriteBuffer(SoundBufferId id, std::size_t at_frame,
                   std::span<const std::int16_t> samples) override;
  void Play(SoundBufferId id, bool looping) override;
  void Stop(SoundBufferId id) override;
  bool IsPlaying(SoundBufferId id) override;
  std::size_t PlayPosition(SoundBufferId id) override;
  void SetPlayPosition(SoundBufferId id, std::size_t frame) override;
  void SetVolume(SoundBufferId id, int hundredths_db) override;
  void SetMasterVolume(int hundredths_db) override;
  int MasterVolume() override;

 private:
  struct Buffer {
    SoundFormat format;
    std::size_t frames = 0;
    std::vector<std::int16_t> samples;
    // Position in source frames, 32.32 fixed point, and its step per output frame.
    std::uint64_t position = 0;
    std::uint64_t step = 0;
    bool playing = false;
    bool looping = false;
    float gain = 1.0f;
  };

  Buffer* Find(SoundBufferId id);
  // Adds `frames` output frames of one buffer into the float accumulator.
  void MixBuffer(Buffer& buffer, std::size_t frames);

  const int output_rate_;
  std::mutex mutex_;
  std::map<SoundBufferId, Buffer> buffers_;
  SoundBufferId next_id_ = 1;
  int master_volume_ = 0;
  float master_gain_ = 1.0f;
  std::vector<float> accumulator_;  // interleaved stereo, one output block
};

}  // namespace vrd::platform
