// Building archive files: the index layouts the engine reads, followed by the
// entries' data in index order.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/archive/archive_index.h"
#include "tools/vrdtool/result.h"

namespace vrd::tool {

struct PackEntry {
  std::string name;  // as it goes into the name field (CP932), case kept
  std::vector<std::uint8_t> data;
};

// The narrowest variable-layout name field holding the longest name and its
// NUL, but never narrower than the fixed layout's 16 bytes.
int DefaultNameWidth(std::span<const PackEntry> entries);

// The whole archive: index, then every entry's data right after it in the
// given order. `name_width` is for the variable layout (default: above); the
// fixed layout always uses 16. Refused: names that are empty, hold a NUL or do
// not fit their field, widths the engine would not read, archives beyond the
// reach of 32-bit offsets.
Result<std::vector<std::uint8_t>> BuildArchive(std::span<const PackEntry> entries,
                                               archive::IndexLayout layout,
                                               std::optional<int> name_width = std::nullopt);

// Replaces `target` with `bytes` atomically (platform::ReplaceFile), so a
// failure leaves whatever was at `target` untouched.
Status WriteFileAtomically(const std::filesystem::path& target,
                           std::span<const std::uint8_t> bytes);

}  // namespace vrd::tool
