// Opening an existing archive for the tool. Unlike the engine, which quietly
// keeps what it can of a damaged index, the tool refuses damage with a message
// so that an author learns about it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/archive/archive_index.h"
#include "tools/vrdtool/result.h"

namespace vrd::tool {

// The scenario archives (mg_data.vrd, mg_data2.vrd, any case) use the fixed
// layout; every other archive the variable one.
archive::IndexLayout LayoutForArchive(const std::filesystem::path& archive);

struct OpenedArchive {
  archive::ArchiveIndex index;            // as the engine sees it: names upper-cased
  std::vector<std::string> stored_names;  // the same names as stored, case kept
  std::uint64_t file_size = 0;
};

// Reads and checks the index: a readable header, a non-negative count, a name
// width the engine accepts, every record inside the file and every entry's
// bytes wholly inside the file.
Result<OpenedArchive> OpenArchive(const std::filesystem::path& path, archive::IndexLayout layout);

}  // namespace vrd::tool
