/*
 * Mixes the playing sample buffers into one 16-bit stereo stream. CreateBuffer turns a buffer's
 * rate into a fixed-point step, the calls that take an id change that buffer's state, and Mix has
 * MixBuffer and Resample add each playing buffer to a float accumulator before the sum is clipped.
 * The mutex covers the table, the master volume and the accumulator; Find and MixBuffer take no
 * lock and rely on their caller holding it. A position stays below its buffer's end between calls,
 * which Resample needs to index the samples.
 */
#include "platform/sound/mixer.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace vrd::platform {

float GainFromVolume(int hundredths_db) {
  const int clamped = std::clamp(hundredths_db, kMinVolume, kMaxVolume);
  // 2000 hundredths of a decibel are a factor of ten: -2000 gives 0.1, and the quietest, -10000,
  // gives 0.00001, not zero.
  return static_cast<float>(std::pow(10.0, clamped / 2000.0));
}

namespace {

constexpr int kFractionBits = 32;
constexpr float kFractionScale = 1.0f / 4294967296.0f;

bool PlayableFormat(SoundFormat format) {
  return (format.channels == 1 || format.channels == 2) && format.rate >= kMinSoundRate &&
         format.rate <= kMaxSoundRate;
}

// Adds `frames` output frames of `samples` (kChannels interleaved) into the
// stereo accumulator, advancing `position`. Returns false when a one-shot
// buffer ran out.
template <int kChannels>
bool Resample(const std::int16_t* samples, std::size_t source_frames, bool looping,
              std::uint64_t& position, std::uint64_t step, float gain, float* out,
              std::size_t frames) {
  // CreateBuffer allows at most 2^31 frames, so `end` is at most 2^63 and adding a step cannot
  // overflow 64 bits.
  const std::uint64_t end = static_cast<std::uint64_t>(source_frames) << kFractionBits;
  for (std::size_t i = 0; i < frames; ++i) {
    const std::size_t index = static_cast<std::size_t>(position >> kFractionBits);
    std::size_t next = index + 1;
    // The last frame has no successor: a loop blends it into frame 0 to join the seam, a one-shot
    // holds it.
    if (next >= source_frames) next = looping ? 0 : index;
    // Position 0x180000000 is frame 1 with a fraction of 0.5, halfway between frames 1 and 2.
    const float fraction = static_cast<float>(position & 0xFFFFFFFFu) * kFractionScale;
    const std::int16_t* a = samples + index * kChannels;
    const std::int16_t* b = samples + next * kChannels;
    const float left = (a[0] + (b[0] - a[0]) * fraction) * gain;
    if constexpr (kChannels == 1) {
      out[2 * i] += left;
      out[2 * i + 1] += left;
    } else {
      out[2 * i] += left;
      out[2 * i + 1] += (a[1] + (b[1] - a[1]) * fraction) * gain;
    }
    position += step;
    if (position >= end) {
      if (!looping) return false;
      // The remainder, unlike a reset to 0, keeps the fraction across the seam and copes with a
      // step longer than the whole buffer.
      position %= end;
    }
  }
  return true;
}

}  // namespace

Mixer::Mixer(int output_rate) : output_rate_(std::max(output_rate, kMinSoundRate)) {}

Mixer::Buffer* Mixer::Find(SoundBufferId id) {
  auto found = buffers_.find(id);
  return found == buffers_.end() ? nullptr : &found->second;
}

SoundBufferId Mixer::CreateBuffer(SoundFormat format, std::size_t frames) {
  if (!PlayableFormat(format) || frames == 0) return kNoSoundBuffer;
  if (frames > (std::size_t{1} << 31) / static_cast<std::size_t>(format.channels)) {
    return kNoSoundBuffer;
  }
  // Allocated before the lock: the output side never waits for an allocation.
  Buffer buffer;
  buffer.format = format;
  buffer.frames = frames;
  try {
    buffer.samples.assign(frames * static_cast<std::size_t>(format.channels), 0);
  } catch (const std::bad_alloc&) {
    return kNoSoundBuffer;
  }
  // Source frames per output frame: 22050 Hz into a 44100 Hz output gives 0x80000000, half a
  // frame. The constructor's lower bound on the output rate keeps the divisor above zero.
  buffer.step = (static_cast<std::uint64_t>(format.rate) << kFractionBits) /
                static_cast<std::uint64_t>(output_rate_);
  std::lock_guard lock(mutex_);
  const SoundBufferId id = next_id_++;
  if (next_id_ == kNoSoundBuffer) ++next_id_;
  buffers_.emplace(id, std::move(buffer));
  return id;
}

void Mixer::ReleaseBuffer(SoundBufferId id) {
  std::vector<std::int16_t> released;  // freed after the lock is dropped
  std::lock_guard lock(mutex_);
  auto found = buffers_.find(id);
  if (found == buffers_.end()) return;
  // Swapping the samples out leaves the erase little to free under the lock; `released`, declared
  // before the lock, is destroyed after it.
  released.swap(found->second.samples);
  buffers_.erase(found);
}

bool Mixer::WriteBuffer(SoundBufferId id, std::size_t at_frame,
                        std::span<const std::int16_t> samples) {
  std::lock_guard lock(mutex_);
  Buffer* buffer = Find(id);
  if (buffer == nullptr) return false;
  const std::size_t at = at_frame * static_cast<std::size_t>(buffer->format.channels);
  if (at >= buffer->samples.size()) return true;
  const std::size_t count = std::min(samples.size(), buffer->samples.size() - at);
  std::copy_n(samples.begin(), count, buffer->samples.begin() + static_cast<std::ptrdiff_t>(at));
  return true;
}

void Mixer::Play(SoundBufferId id, bool looping) {
  std::lock_guard lock(mutex_);
  if (Buffer* buffer = Find(id)) {
    // The position is left alone, so a stopped buffer resumes where it was.
    buffer->playing = true;
    buffer->looping = looping;
  }
}

void Mixer::Stop(SoundBufferId id) {
  std::lock_guard lock(mutex_);
  if (Buffer* buffer = Find(id)) buffer->playing = false;
}

bool Mixer::IsPlaying(SoundBufferId id) {
  std::lock_guard lock(mutex_);
  const Buffer* buffer = Find(id);
  return buffer != nullptr && buffer->playing;
}

std::size_t Mixer::PlayPosition(SoundBufferId id) {
  std::lock_guard lock(mutex_);
  const Buffer* buffer = Find(id);
  return buffer == nullptr ? 0 : static_cast<std::size_t>(buffer->position >> kFractionBits);
}

void Mixer::SetPlayPosition(SoundBufferId id, std::size_t frame) {
  std::lock_guard lock(mutex_);
  if (Buffer* buffer = Find(id)) {
    // CreateBuffer refuses zero frames, so the subtraction cannot wrap, and the clamp keeps the
    // position below the end.
    buffer->position = static_cast<std::uint64_t>(std::min(frame, buffer->frames - 1))
                       << kFractionBits;
  }
}

void Mixer::SetVolume(SoundBufferId id, int hundredths_db) {
  const float gain = GainFromVolume(hundredths_db);
  std::lock_guard lock(mutex_);
  if (Buffer* buffer = Find(id)) buffer->gain = gain;
}

void Mixer::SetMasterVolume(int hundredths_db) {
  const float gain = GainFromVolume(hundredths_db);
  std::lock_guard lock(mutex_);
  master_volume_ = std::clamp(hundredths_db, kMinVolume, kMaxVolume);
  master_gain_ = gain;
}

int Mixer::MasterVolume() {
  std::lock_guard lock(mutex_);
  return master_volume_;
}

void Mixer::MixBuffer(Buffer& buffer, std::size_t frames) {
  const float gain = buffer.gain * master_gain_;
  const bool still_playing =
      buffer.format.channels == 1
          ? Resample<1>(buffer.samples.data(), buffer.frames, buffer.looping, buffer.position,
                        buffer.step, gain, accumulator_.data(), frames)
          : Resample<2>(buffer.samples.data(), buffer.frames, buffer.looping, buffer.position,
                        buffer.step, gain, accumulator_.data(), frames);
  // A finished one-shot rewinds, so the next Play starts from its beginning.
  if (!still_playing) {
    buffer.playing = false;
    buffer.position = 0;
  }
}

void Mixer::Mix(std::span<std::int16_t> output) {
  // A frame is two samples; an odd last one in `output` is left unwritten.
  const std::size_t frames = output.size() / 2;
  std::lock_guard lock(mutex_);
  // Grows to the largest block once; the callback's block size is fixed.
  if (accumulator_.size() < frames * 2) accumulator_.resize(frames * 2);
  std::fill_n(accumulator_.begin(), frames * 2, 0.0f);
  for (auto& [id, buffer] : buffers_) {
    if (buffer.playing) MixBuffer(buffer, frames);
  }
  for (std::size_t i = 0; i < frames * 2; ++i) {
    // Clipping comes after the whole sum and before the cast, which is undefined for a float out
    // of range: two buffers at 30000 add up to 60000 and come out as 32767.
    const float clipped = std::clamp(accumulator_[i], -32768.0f, 32767.0f);
    output[i] = static_cast<std::int16_t>(clipped);
  }
}

}  // namespace vrd::platform
