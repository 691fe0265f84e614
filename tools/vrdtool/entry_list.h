// The entry list `extract` writes next to the files and `pack --list` reads:
// entry names in index order with the file holding each, so that re-packing
// keeps the order and the exact names even where file names had to differ.
//
// Format (UTF-8): one entry per line, NAME<TAB>FILE, FILE relative to the
// list's folder, each line ended by LF or CRLF. Lines without a TAB that are
// blank or start with '#' are comments.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/vrdtool/result.h"

namespace vrd::tool {

// Starts with '.', which no extracted entry's file name can.
inline constexpr std::string_view kEntryListFileName = ".vrdtool-list";

struct ListedEntry {
  std::string name;  // UTF-8
  std::string file;  // UTF-8, relative to the list's folder
};

// `comment` lines go first, each prefixed with "# ".
std::string FormatEntryList(std::span<const ListedEntry> entries,
                            std::span<const std::string> comment);

Result<std::vector<ListedEntry>> ParseEntryList(std::string_view text, std::string_view source);

}  // namespace vrd::tool
