// Animation entries: a header and frame tables, then each frame's JPEG data
// and the sound. Shared by the player, vrdtool, the tests and the fuzzer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vrd::archive {

enum AnimationFrameKind : std::int16_t {
  kKeyFrame = 0,      // a whole picture at the origin
  kPartialFrame = 1,  // a smaller picture at the origin plus its own position
  kSyncFrame = 2,     // no picture: where a player that fell behind catches up
};

// Six 32-bit header fields, then per frame a 16-bit kind, x and y and a 32-bit
// data offset and size, each as one array.
inline constexpr std::size_t kAnimationHeaderSize = 24;
inline constexpr std::size_t kAnimationTableBytesPerFrame = 14;
// Sounds this large stream like music instead of being read whole.
inline constexpr std::uint32_t kStreamedSoundSize = 4'000'000;

struct AnimationFrame {
  std::int16_t kind = kKeyFrame;
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::uint32_t offset = 0;  // from the start of the entry
  std::uint32_t size = 0;
};

struct AnimationEntry {
  std::uint32_t period_ms = 0;
  std::uint32_t width = 0;  // the stored frame size (the quick form shows it doubled)
  std::uint32_t height = 0;
  std::uint32_t sound_size = 0;  // 0: no sound
  std::uint32_t sound_offset = 0;
  std::vector<AnimationFrame> frames;
};

// The frame count of a header; nullopt when fewer than the header's bytes are given.
std::optional<std::uint32_t> AnimationFrameCount(std::span<const std::uint8_t> header);
// Bytes of the header and the tables of `frame_count` frames.
std::uint64_t AnimationTablesSize(std::uint64_t frame_count);
// The header and tables from the start of an entry; nullopt when `bytes` is
// shorter than they are. Frame offsets and sizes are taken as they stand:
// whether the data lies inside the entry is the reader's question.
std::optional<AnimationEntry> ParseAnimationEntry(std::span<const std::uint8_t> bytes);

// Lays out an entry: header, tables, the frames' data in order, then the
// sound. The offsets and sizes of `entry` are filled in from the data.
std::vector<std::uint8_t> BuildAnimationEntry(AnimationEntry entry,
                                              std::span<const std::vector<std::uint8_t>> frame_data,
                                              std::span<const std::uint8_t> sound);

// Whether a frame's data lies wholly inside an entry of `entry_size` bytes.
bool FrameDataInside(const AnimationFrame& frame, std::uint64_t entry_size);

}  // namespace vrd::archive
