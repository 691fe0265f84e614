/*
 * Turns the head of an archive file into parallel lists of names, offsets and sizes, then uses
 * them to read single entries. ReadIndexFile loads the index bytes, passes them to ParseIndex and
 * checks the result against the file's size. FindEntry gives the position that ReadEntry and
 * ReadEntryPrefix take; both go through OpenEntry, which opens the file anew, so no handle is kept
 * between calls.
 */
#include "engine/archive/archive_index.h"

#include <string>

#include "engine/archive/ascii.h"
#include "engine/archive/bytes.h"
#include "platform/file_io.h"

namespace vrd::archive {
namespace {

std::string NameFromField(std::span<const std::uint8_t> field) {
  // The name ends at the first zero byte or, when it fills the field, at the field's end, so the
  // length is passed on explicitly.
  std::size_t length = 0;
  while (length < field.size() && field[length] != 0) ++length;
  return AsciiUpper(std::string_view(reinterpret_cast<const char*>(field.data()), length));
}

}  // namespace

ArchiveIndex ParseIndex(std::span<const std::uint8_t> data, IndexLayout layout) {
  ArchiveIndex index;
  const std::size_t header = layout == IndexLayout::Fixed ? 4 : 8;
  if (data.size() < header) {
    index.damage = data.empty() ? "empty" : "cut short in its header";
    return index;
  }
  const std::int32_t count = ReadLe32s(data, 0);
  int width = kFixedNameWidth;
  if (layout == IndexLayout::Variable) {
    // Checked before it enters the record size: a stored width of -8 would make the record 0 bytes
    // long and the division below would divide by zero.
    const std::int32_t stored_width = ReadLe32s(data, 4);
    if (stored_width <= 0 || stored_width > kMaxNameWidth) {
      index.damage = "impossible name width " + std::to_string(stored_width);
      return index;
    }
    width = stored_width;
  }
  // A count of zero is a valid empty index and leaves damage blank.
  if (count < 0) index.damage = "negative entry count " + std::to_string(count);
  if (count <= 0) return index;
  index.name_width = width;
  const std::size_t record = static_cast<std::size_t>(width) + 8;
  // Rounds down, so a partial last record is dropped: 100 bytes in the Fixed layout hold (100 - 4)
  // / 24 = 4 records. Reserving by kept rather than count bounds the allocation by the data.
  const std::size_t present = (data.size() - header) / record;
  const std::size_t kept = std::min<std::size_t>(static_cast<std::size_t>(count), present);
  if (kept < static_cast<std::size_t>(count)) {
    index.damage = "cut short: " + std::to_string(count) + " entries announced, " +
                   std::to_string(kept) + " present";
  }
  index.names.reserve(kept);
  index.offsets.reserve(kept);
  index.sizes.reserve(kept);
  for (std::size_t i = 0; i < kept; ++i) {
    // With a Variable width of 24, entry 2 starts at 8 + 2 * 32 = 72, its offset at 96 and its
    // size at 100.
    const std::size_t at = header + i * record;
    index.names.push_back(NameFromField(data.subspan(at, static_cast<std::size_t>(width))));
    index.offsets.push_back(ReadLe32(data, at + width));
    index.sizes.push_back(ReadLe32(data, at + width + 4));
  }
  return index;
}

ArchiveIndex ReadIndexFile(const std::filesystem::path& path, IndexLayout layout) {
  const auto file = platform::FileReader::Open(path);
  if (!file) return ArchiveIndex{};
  std::uint8_t head[8] = {};
  const std::size_t header = layout == IndexLayout::Fixed ? 4 : 8;
  if (file->ReadAt(0, std::span(head, header)) != header) {
    ArchiveIndex empty = ParseIndex({}, layout);
    if (file->Size() != 0) empty.damage = "cut short in its header";
    // The path is set even here, which tells a damaged archive from one that could not be opened.
    empty.path = path;
    return empty;
  }
  // Only as much of the file as the header claims and the file holds is read,
  // in one call, so a huge count cannot make us allocate beyond the file.
  std::int64_t count = ReadLe32s(head, 0);
  std::int64_t width = layout == IndexLayout::Fixed ? kFixedNameWidth : ReadLe32s(head, 4);
  std::uint64_t wanted = header;
  if (count > 0 && width > 0 && width <= kMaxNameWidth) {
    wanted += static_cast<std::uint64_t>(count) * static_cast<std::uint64_t>(width + 8);
  }
  wanted = std::min<std::uint64_t>(wanted, file->Size());
  std::vector<std::uint8_t> bytes(wanted);
  std::copy(head, head + header, bytes.begin());
  // Shrinks the buffer to what was really read, so after a short read ParseIndex counts the
  // missing records as absent instead of parsing zero bytes.
  bytes.resize(header + file->ReadAt(header, std::span(bytes).subspan(header)));
  ArchiveIndex index = ParseIndex(bytes, layout);
  index.path = path;
  if (index.damage.empty()) {
    // An archive cut short keeps its whole index but loses the entries at its end.
    int outside = 0;
    for (int i = index.count() - 1; i >= 0; --i) {
      // Summed in 64 bits because offset 0xFFFFFFF0 plus size 0x20 would wrap to 0x10 in 32 bits
      // and pass. An entry ending exactly at the file's size is inside.
      if (std::uint64_t{index.offsets[i]} + index.sizes[i] > file->Size()) ++outside;
    }
    if (outside > 0) {
      index.damage = "cut short: " + std::to_string(outside) + " of " +
                     std::to_string(index.count()) + " entries reach past the end of the file";
    }
  }
  return index;
}

int FindEntry(const ArchiveIndex& index, std::string_view name) {
  // ParseIndex has already upper-cased the stored names, so only the query needs converting.
  const std::string wanted = AsciiUpper(name);
  for (int i = 0; i < index.count(); ++i) {
    if (index.names[i] == wanted) return i;
  }
  return -1;
}

namespace {

// The archive, open, when the entry lies wholly inside it: what an entry
// claims is checked against the file before anything is read or allocated
// for it, so a damaged index cannot ask for more memory than the file holds.
std::optional<platform::FileReader> OpenEntry(const ArchiveIndex& index, int entry) {
  if (entry < 0 || entry >= index.count() || index.path.empty()) return std::nullopt;
  auto file = platform::FileReader::Open(index.path);
  if (!file || std::uint64_t{index.offsets[entry]} + index.sizes[entry] > file->Size()) {
    return std::nullopt;
  }
  return file;
}

}  // namespace

std::optional<std::size_t> ReadEntryPrefix(const ArchiveIndex& index, int entry,
                                           std::span<std::uint8_t> destination) {
  const auto file = OpenEntry(index, entry);
  if (!file) return std::nullopt;
  const std::size_t wanted =
      static_cast<std::size_t>(std::min<std::uint64_t>(index.sizes[entry], destination.size()));
  // A short read counts as failure, so a returned number smaller than the destination means the
  // entry itself is that short.
  if (file->ReadAt(index.offsets[entry], destination.first(wanted)) != wanted) return std::nullopt;
  return wanted;
}

std::optional<std::vector<std::uint8_t>> ReadEntry(const ArchiveIndex& index, int entry,
                                                   std::size_t max_size) {
  const auto file = OpenEntry(index, entry);
  // The limit is tested before the vector is allocated; an entry of exactly max_size bytes still
  // passes.
  if (!file || index.sizes[entry] > max_size) return std::nullopt;
  std::vector<std::uint8_t> data(index.sizes[entry]);
  if (file->ReadAt(index.offsets[entry], data) != data.size()) return std::nullopt;
  return data;
}

}  // namespace vrd::archive
