// Entry names are CP932 inside archives; on the command line, in file names,
// in entry lists and in messages they are UTF-8.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "tools/vrdtool/result.h"

namespace vrd::tool {

// For messages: undecodable bytes show as U+FFFD.
std::string DisplayName(std::string_view stored_name);

// A UTF-8 name (from a file name, the command line or a list) as stored.
// Refused when it holds control characters or has no CP932 form.
Result<std::string> StoredNameFromUtf8(std::string_view utf8_name);

// The entry name a packed file gets: its file name without the extension.
std::string EntryNameOfFile(const std::filesystem::path& file);

// The UTF-8 file name an entry is extracted to (before any extension). Refused
// when the name could leave the output folder or trouble a file system: empty,
// starting with '.' or a space, holding '/', '\\', ':', '*', '?', '"', '<',
// '>', '|' or control characters, or not decodable as CP932.
Result<std::string> SafeFileName(std::string_view stored_name);

// Hands out file names that differ even on file systems that ignore case, so
// that duplicate entry names ("A" twice, or "A" and "a") do not overwrite one
// another: the second becomes "A~2", then "A~3", ...
class FileNameAllocator {
 public:
  std::string Claim(const std::string& base, std::string_view extension);

 private:
  std::set<std::string> used_;  // upper-cased
};

}  // namespace vrd::tool
