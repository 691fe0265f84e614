// The index of one packed archive file: its entries' upper-cased names in index
// order with their offsets and sizes, and the path to open when an entry is read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vrd::archive {

// Fixed layout: count, then 24-byte records (16-byte name, offset, size).
// Variable layout: count, name width W, then (W + 8)-byte records.
enum class IndexLayout { Fixed, Variable };

inline constexpr int kFixedNameWidth = 16;
// Wider name fields than this are taken as damage rather than data.
inline constexpr int kMaxNameWidth = 1024;

struct ArchiveIndex {
  std::filesystem::path path;  // empty when the archive was found nowhere
  int name_width = kFixedNameWidth;
  std::vector<std::string> names;  // upper-cased
  std::vector<std::uint32_t> offsets;
  std::vector<std::uint32_t> sizes;
  // What is wrong with the index, in words ("cut short: 9 entries announced,
  // 2 present"); empty when it is sound. Whatever could be read is kept.
  std::string damage;

  int count() const { return static_cast<int>(names.size()); }
  bool empty() const { return names.empty(); }
};

// Reads an index from the start of an archive's bytes. Damage never reads past
// `data`: a negative count or an impossible name width gives an empty index; a
// count larger than the records present keeps only the whole records there.
// Either is described in `damage`.
ArchiveIndex ParseIndex(std::span<const std::uint8_t> data, IndexLayout layout);

// Opens `path` and reads its index; an archive that cannot be opened gives an
// empty index with an empty path. Besides what ParseIndex finds, a file too
// short for its header and entries reaching past the end of the file are
// described in `damage`.
ArchiveIndex ReadIndexFile(const std::filesystem::path& path, IndexLayout layout);

// Position of the first entry whose name equals `name` upper-cased, or -1.
int FindEntry(const ArchiveIndex& index, std::string_view name);

// Opens the archive, reads the entry whole and closes the file again. An entry
// that does not lie wholly inside the file cannot be read (nullopt), as does
// one larger than `max_size`.
std::optional<std::vector<std::uint8_t>> ReadEntry(const ArchiveIndex& index, int entry,
                                                   std::size_t max_size = SIZE_MAX);

// Reads at most `destination.size()` bytes of the entry from its start; returns
// the number of bytes read, or nullopt when the entry cannot be read at all.
std::optional<std::size_t> ReadEntryPrefix(const ArchiveIndex& index, int entry,
                                           std::span<std::uint8_t> destination);

}  // namespace vrd::archive
