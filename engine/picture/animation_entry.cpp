/*
 * Converts animation entries between their little-endian byte layout and AnimationEntry. Parsing
 * reads the frame count first, checks that the header and tables fit in the given bytes, then
 * gathers each frame from five parallel arrays. Building runs the other way: it reserves the
 * tables, appends the data while noting where it lands, and fills in the header and tables last.
 * Both directions take table positions from TablesFor, so they agree on the layout.
 */
#include "engine/picture/animation_entry.h"

#include "engine/archive/bytes.h"

namespace vrd::archive {
namespace {

// Where each table starts for `count` frames.
struct TableOffsets {
  std::size_t kinds;
  std::size_t xs;
  std::size_t ys;
  std::size_t offsets;
  std::size_t sizes;
};
// The tables lie back to back, so each start depends on the count. Two frames give 24, 28, 32, 36
// and 44, ending at 52, which is what AnimationTablesSize returns.
TableOffsets TablesFor(std::size_t count) {
  const std::size_t kinds = kAnimationHeaderSize;
  return {kinds, kinds + 2 * count, kinds + 4 * count, kinds + 6 * count, kinds + 10 * count};
}

}  // namespace

std::optional<std::uint32_t> AnimationFrameCount(std::span<const std::uint8_t> header) {
  if (header.size() < kAnimationHeaderSize) return std::nullopt;
  return ReadLe32(header, 0);
}

// The sum is done in 64 bits, so no 32-bit count from a header can wrap it to a small size.
std::uint64_t AnimationTablesSize(std::uint64_t frame_count) {
  return kAnimationHeaderSize + kAnimationTableBytesPerFrame * frame_count;
}

std::optional<AnimationEntry> ParseAnimationEntry(std::span<const std::uint8_t> bytes) {
  const std::optional<std::uint32_t> count = AnimationFrameCount(bytes);
  // This must precede the resize and the reads below: it bounds both by the bytes really given. A
  // count of 0 passes with the header alone.
  if (!count || AnimationTablesSize(*count) > bytes.size()) return std::nullopt;
  AnimationEntry entry;
  entry.period_ms = ReadLe32(bytes, 4);
  entry.width = ReadLe32(bytes, 8);
  entry.height = ReadLe32(bytes, 12);
  entry.sound_size = ReadLe32(bytes, 16);
  entry.sound_offset = ReadLe32(bytes, 20);
  const TableOffsets tables = TablesFor(*count);
  entry.frames.resize(*count);
  for (std::size_t i = 0; i < entry.frames.size(); ++i) {
    AnimationFrame& frame = entry.frames[i];
    // The casts bring back the sign: a stored 0xFFFF becomes -1. The kind is not checked against
    // the enum.
    frame.kind = static_cast<std::int16_t>(ReadLe16(bytes, tables.kinds + 2 * i));
    frame.x = static_cast<std::int16_t>(ReadLe16(bytes, tables.xs + 2 * i));
    frame.y = static_cast<std::int16_t>(ReadLe16(bytes, tables.ys + 2 * i));
    frame.offset = ReadLe32(bytes, tables.offsets + 4 * i);
    frame.size = ReadLe32(bytes, tables.sizes + 4 * i);
  }
  return entry;
}

std::vector<std::uint8_t> BuildAnimationEntry(AnimationEntry entry,
                                              std::span<const std::vector<std::uint8_t>> frame_data,
                                              std::span<const std::uint8_t> sound) {
  const std::size_t count = entry.frames.size();
  // With the table space already in place, out.size() is the next frame's offset from the entry's
  // start. Two frames of 10 and 5 bytes land at 52 and 62, and the sound at 67.
  std::vector<std::uint8_t> out(AnimationTablesSize(count), 0);
  for (std::size_t i = 0; i < count; ++i) {
    // A frame with no matching data gets size 0; data beyond the frame count is ignored.
    const std::span<const std::uint8_t> data = i < frame_data.size()
                                                   ? std::span<const std::uint8_t>(frame_data[i])
                                                   : std::span<const std::uint8_t>{};
    entry.frames[i].offset = static_cast<std::uint32_t>(out.size());
    entry.frames[i].size = static_cast<std::uint32_t>(data.size());
    out.insert(out.end(), data.begin(), data.end());
  }
  entry.sound_offset = sound.empty() ? 0 : static_cast<std::uint32_t>(out.size());
  entry.sound_size = static_cast<std::uint32_t>(sound.size());
  out.insert(out.end(), sound.begin(), sound.end());

  // Pointers into `out` are taken only after the last insert, which may move the buffer.
  WriteLe32(out.data(), static_cast<std::uint32_t>(count));
  WriteLe32(out.data() + 4, entry.period_ms);
  WriteLe32(out.data() + 8, entry.width);
  WriteLe32(out.data() + 12, entry.height);
  WriteLe32(out.data() + 16, entry.sound_size);
  WriteLe32(out.data() + 20, entry.sound_offset);
  const TableOffsets tables = TablesFor(count);
  for (std::size_t i = 0; i < count; ++i) {
    const AnimationFrame& frame = entry.frames[i];
    WriteLe16(out.data() + tables.kinds + 2 * i, static_cast<std::uint16_t>(frame.kind));
    WriteLe16(out.data() + tables.xs + 2 * i, static_cast<std::uint16_t>(frame.x));
    WriteLe16(out.data() + tables.ys + 2 * i, static_cast<std::uint16_t>(frame.y));
    WriteLe32(out.data() + tables.offsets + 4 * i, frame.offset);
    WriteLe32(out.data() + tables.sizes + 4 * i, frame.size);
  }
  return out;
}

bool FrameDataInside(const AnimationFrame& frame, std::uint64_t entry_size) {
  // Widened before adding, since offset 0xFFFFFFFF plus size 1 would wrap to 0 in 32 bits and
  // pass.
  return std::uint64_t{frame.offset} + frame.size <= entry_size;
}

}  // namespace vrd::archive
