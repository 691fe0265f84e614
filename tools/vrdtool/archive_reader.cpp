/*
 * Opens an archive in two reads: the short header, which tells how long the index is, and then the
 * index itself once that length is known to fit the file. Because of this order a damaged count
 * cannot ask for a buffer larger than the file. The engine's parser then works on the same buffer,
 * and a last pass over the records recovers the names as stored and checks where each entry ends.
 * The data of the entries is not read here.
 */
#include "tools/vrdtool/archive_reader.h"

#include "engine/archive/archive_set.h"
#include "engine/archive/ascii.h"
#include "engine/archive/bytes.h"
#include "platform/file_io.h"
#include "tools/vrdtool/entry_names.h"

namespace vrd::tool {

// Decides by the file name alone; the folder and the contents play no part.
archive::IndexLayout LayoutForArchive(const std::filesystem::path& archive) {
  const std::string name = archive.filename().string();
  const bool scenario = EqualsIgnoringAsciiCase(name, archive::kScenarioArchive) ||
                        EqualsIgnoringAsciiCase(name, archive::kScenarioOverrideArchive);
  return scenario ? archive::IndexLayout::Fixed : archive::IndexLayout::Variable;
}

Result<OpenedArchive> OpenArchive(const std::filesystem::path& path, archive::IndexLayout layout) {
  const std::string where = path.string() + ": ";
  std::error_code error;
  // Tested apart so that a folder gets its own message. A path that cannot be examined gives false
  // here and goes on to the open below.
  if (std::filesystem::is_directory(path, error)) return Error{where + "is a directory"};
  const auto file = platform::FileReader::Open(path);
  if (!file) return Error{where + "cannot open the archive"};
  const std::uint64_t file_size = file->Size();

  const bool fixed = layout == archive::IndexLayout::Fixed;
  // The fixed layout starts with the entry count alone; the variable one adds the name width in a
  // second 32-bit value.
  const std::size_t header = fixed ? 4 : 8;
  std::vector<std::uint8_t> bytes(header);
  if (file_size < header || file->ReadAt(0, bytes) != header) {
    return Error{where + "too short for an archive header (" + std::to_string(file_size) +
                 " bytes)"};
  }
  // Read as signed, so a count with its top bit set shows up as negative and is refused before it
  // enters the size calculation.
  const std::int32_t count = ReadLe32s(bytes, 0);
  if (count < 0) return Error{where + "damaged index: entry count " + std::to_string(count)};
  std::int64_t width = archive::kFixedNameWidth;
  if (!fixed) {
    width = ReadLe32s(bytes, 4);
    if (width <= 0 || width > archive::kMaxNameWidth) {
      return Error{where + "damaged index: name width " + std::to_string(width) +
                   " (this may not be a variable-layout archive; see --fixed)"};
    }
  }
  // A record is the name field plus 8 bytes for offset and size. Ten entries of width 24 in the
  // variable layout need 8 + 10 * 32 = 328 bytes. The 64-bit product cannot overflow, as both
  // factors come from 32-bit values.
  const std::uint64_t index_size =
      header + static_cast<std::uint64_t>(count) * static_cast<std::uint64_t>(width + 8);
  if (index_size > file_size) {
    return Error{where + "damaged index: " + std::to_string(count) + " entries need " +
                 std::to_string(index_size) + " bytes of index but the file has " +
                 std::to_string(file_size)};
  }
  // Resizing keeps the header bytes already read, and the second read fills in behind them, so the
  // parser gets the index from its first byte.
  bytes.resize(static_cast<std::size_t>(index_size));
  if (file->ReadAt(header, std::span(bytes).subspan(header)) != index_size - header) {
    return Error{where + "cannot read the index"};
  }

  OpenedArchive opened;
  opened.index = archive::ParseIndex(bytes, layout);
  opened.index.path = path;
  opened.file_size = file_size;
  const std::size_t record = static_cast<std::size_t>(width) + 8;
  for (int i = 0; i < opened.index.count(); ++i) {
    const char* field = reinterpret_cast<const char*>(bytes.data() + header + i * record);
    // The engine's own parse already upper-cased this name; the field's bytes up
    // to the NUL are the same name with its case kept.
    opened.stored_names.emplace_back(field, opened.index.names[i].size());
    // Added in 64 bits so that the sum does not wrap. An entry may end exactly at the end of the
    // file; the message numbers entries from 1.
    const std::uint64_t entry_end = std::uint64_t{opened.index.offsets[i]} + opened.index.sizes[i];
    if (entry_end > file_size) {
      return Error{where + "damaged index: entry " + std::to_string(i + 1) + " \"" +
                   DisplayName(opened.stored_names[i]) + "\" ends at byte " +
                   std::to_string(entry_end) + ", past the end of the file (" +
                   std::to_string(file_size) + " bytes)"};
    }
  }
  return opened;
}

}  // namespace vrd::tool
