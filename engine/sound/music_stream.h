// The decoding side of streamed music: a byte-coded WADY track read from a
// source a second at a time, looping from its loop point with the loop's
// predictors. The output side (the four-second device buffer) is in music.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "platform/file_io.h"

namespace vrd::sound {

// The largest stream format: the fixed buffers hold four seconds of it.
inline constexpr int kMaxMusicRate = 44100;
inline constexpr int kMaxMusicChannels = 2;
inline constexpr std::size_t kMusicBufferSeconds = 4;
inline constexpr std::size_t kMusicSampleCapacity =
    kMusicBufferSeconds * kMaxMusicRate * kMaxMusicChannels;

// Where the coded bytes come from: the music archive or an animation stream.
class MusicSource {
 public:
  virtual ~MusicSource() = default;
  // Reads up to destination.size() bytes at `position`; returns the count read.
  virtual std::size_t ReadAt(std::uint64_t position, std::span<std::uint8_t> destination) = 0;
};

// An open file, closed when the source goes.
class FileMusicSource final : public MusicSource {
 public:
  // nullptr when the file cannot be opened.
  static std::unique_ptr<FileMusicSource> Open(const std::filesystem::path& path);
  std::size_t ReadAt(std::uint64_t position, std::span<std::uint8_t> destination) override;

 private:
  explicit FileMusicSource(platform::FileReader file) : file_(std::move(file)) {}
  platform::FileReader file_;
};

// Bytes held in memory (tests, benchmarks, embedded streams).
class MemoryMusicSource final : public MusicSource {
 public:
  explicit MemoryMusicSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::size_t ReadAt(std::uint64_t position, std::span<std::uint8_t> destination) override;

 private:
  std::span<const std::uint8_t> bytes_;
};

enum class MusicStartResult {
  Started,
  NotWady,      // unreadable or no "WADY" at the header position
  Unsupported,  // not 1 or 2 channels, rate outside 1 kHz..44.1 kHz, shorter
                // than four seconds, or a loop start outside the data
};

class MusicDecoder {
 public:
  // Allocates the two fixed buffers; nothing is allocated while music plays.
  MusicDecoder();

  // Reads the header at `header_at` and decodes the first four seconds.
  // `entry_size` bounds the coded data (0: trust the header's length).
  MusicStartResult Start(MusicSource& source, std::uint64_t header_at, std::uint64_t entry_size);
  std::span<const std::int16_t> FirstFourSeconds() const;
  // The second after everything delivered so far; at the end of the data the
  // stream continues from the loop start within the same second.
  std::span<const std::int16_t> NextSecond();

  int channels() const { return channels_; }
  int rate() const { return rate_; }

 private:
  // Decodes `samples` samples from the read position into the sample buffer
  // at `out_at`, wrapping to the loop start as often as needed.
  void DecodeFromSource(std::size_t samples, std::size_t out_at);

  MusicSource* source_ = nullptr;
  std::vector<std::uint8_t> coded_;
  std::vector<std::int16_t> pcm_;
  int multiplier_ = 0;
  int channels_ = 0;
  int rate_ = 0;
  std::uint64_t read_position_ = 0;
  std::uint64_t end_ = 0;
  std::uint64_t loop_start_ = 0;
  std::int16_t loop_left_ = 0;
  std::int16_t loop_right_ = 0;
  std::int16_t left_ = 0;
  std::int16_t right_ = 0;
};

}  // namespace vrd::sound
