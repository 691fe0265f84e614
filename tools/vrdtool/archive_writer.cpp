/*
 * Lays out a whole archive in memory and puts it on disk in a single replacement. BuildArchive
 * settles the field width, checks the names and the total size, and only then allocates the buffer
 * and fills index and data in one pass. It touches no file, so refused input leaves the disk as it
 * was. WriteFileAtomically is the separate last step for the finished bytes.
 */
#include "tools/vrdtool/archive_writer.h"

#include <algorithm>
#include <limits>

#include "engine/archive/bytes.h"
#include "platform/file_io.h"

namespace vrd::tool {
namespace {

std::string Quoted(std::string_view name) {
  return "\"" + std::string(name) + "\"";
}

}  // namespace

// A longest name of 20 bytes gives 21, one of 5 bytes gives 16, and so does an empty list.
int DefaultNameWidth(std::span<const PackEntry> entries) {
  std::size_t longest = 0;
  for (const PackEntry& entry : entries) longest = std::max(longest, entry.name.size());
  const std::size_t width = std::max<std::size_t>(longest + 1, archive::kFixedNameWidth);
  // The clamp keeps the cast from turning negative for an absurdly long name; whether the width is
  // allowed is decided in BuildArchive.
  return static_cast<int>(std::min<std::size_t>(width, std::numeric_limits<int>::max()));
}

Result<std::vector<std::uint8_t>> BuildArchive(std::span<const PackEntry> entries,
                                               archive::IndexLayout layout,
                                               std::optional<int> name_width) {
  const bool fixed = layout == archive::IndexLayout::Fixed;
  const int width =
      fixed ? archive::kFixedNameWidth : name_width.value_or(DefaultNameWidth(entries));
  // Asking for 16 explicitly is accepted, since it changes nothing.
  if (fixed && name_width && *name_width != archive::kFixedNameWidth) {
    return Error{"the fixed layout always has 16-byte name fields"};
  }
  // Two is the least that holds a name of one byte and its NUL.
  if (width < 2 || width > archive::kMaxNameWidth) {
    return Error{"name width " + std::to_string(width) + " is outside 2.." +
                 std::to_string(archive::kMaxNameWidth)};
  }
  // The count is read back as a signed 32-bit value, so a larger one would look negative to
  // OpenArchive.
  if (entries.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    return Error{"too many entries for one archive"};
  }
  for (const PackEntry& entry : entries) {
    if (entry.name.empty()) return Error{"an entry has an empty name"};
    if (entry.name.find('\0') != std::string::npos) {
      return Error{"entry name " + Quoted(entry.name) + " holds a NUL byte"};
    }
    // The last byte of the field is kept for the NUL, so a 16-byte field takes a name of up to 15
    // bytes.
    if (entry.name.size() > static_cast<std::size_t>(width - 1)) {
      return Error{"entry name " + Quoted(entry.name) + " is " + std::to_string(entry.name.size()) +
                   " bytes; the " +
                   (fixed ? std::string("fixed layout") : "name width " + std::to_string(width)) +
                   " holds at most " + std::to_string(width - 1)};
    }
  }

  const std::size_t header = fixed ? 4 : 8;
  const std::size_t record = static_cast<std::size_t>(width) + 8;
  // Two entries of 10 and 20 bytes at width 16 in the variable layout: 8 + 2 * 24 = 56 bytes of
  // index, 86 in total, with the data at offsets 56 and 66.
  std::uint64_t total = header + entries.size() * record;
  for (const PackEntry& entry : entries) total += entry.data.size();
  // Limiting the total also bounds each offset and size, so the casts to 32 bits below lose
  // nothing.
  if (total > std::numeric_limits<std::uint32_t>::max()) {
    return Error{"archive would be " + std::to_string(total) +
                 " bytes; 32-bit offsets reach at most 4 GiB"};
  }

  // The zero fill supplies the NUL and the padding behind each name; the copy below writes just
  // the name's own bytes.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(total), 0);
  WriteLe32(bytes.data(), static_cast<std::uint32_t>(entries.size()));
  if (!fixed) WriteLe32(bytes.data() + 4, static_cast<std::uint32_t>(width));
  // Offsets count from the start of the file, not from the end of the index. An entry without data
  // gets the same offset as the one after it.
  std::size_t data_at = header + entries.size() * record;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const PackEntry& entry = entries[i];
    std::uint8_t* field = bytes.data() + header + i * record;
    std::copy(entry.name.begin(), entry.name.end(), field);
    WriteLe32(field + width, static_cast<std::uint32_t>(data_at));
    WriteLe32(field + width + 4, static_cast<std::uint32_t>(entry.data.size()));
    std::copy(entry.data.begin(), entry.data.end(),
              bytes.begin() + static_cast<std::ptrdiff_t>(data_at));
    data_at += entry.data.size();
  }
  return bytes;
}

Status WriteFileAtomically(const std::filesystem::path& target,
                           std::span<const std::uint8_t> bytes) {
  if (const platform::FileStatus replaced = platform::ReplaceFile(target, bytes); !replaced) {
    return Error{target.string() + ": " + replaced.Message()};
  }
  return Ok();
}

}  // namespace vrd::tool
