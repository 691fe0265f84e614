// The three vrdtool commands, free of argument parsing so tests can call them.
// Each writes results to `out`, problems to `err`, and returns an exit code.
// Option members all have initializers so callers may name only those they set.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/archive/archive_index.h"
#include "tools/vrdtool/entry_codecs.h"

namespace vrd::tool {

enum ExitCode : int { kExitOk = 0, kExitFailure = 1, kExitUsage = 2 };

struct ListOptions {
  std::filesystem::path archive{};
  std::optional<archive::IndexLayout> layout{};  // default: by the archive's file name
};

struct ExtractOptions {
  std::filesystem::path archive{};
  std::filesystem::path output_dir{};
  std::vector<std::string> names{};  // UTF-8; empty: every entry
  bool decode = false;
  std::optional<archive::IndexLayout> layout{};
  std::optional<EntryKind> kind{};  // default: by the archive's file name
};

struct PackOptions {
  std::filesystem::path archive{};
  std::optional<archive::IndexLayout> layout{};  // default: by name, or variable with a width
  std::optional<int> name_width{};
  bool encode = false;
  std::optional<EntryKind> kind{};                   // default: by the archive's file name
  std::vector<std::filesystem::path> files{};        // either files ...
  std::optional<std::filesystem::path> list_file{};  // ... or an entry list
};

int RunList(const ListOptions& options, std::ostream& out, std::ostream& err);
int RunExtract(const ExtractOptions& options, std::ostream& out, std::ostream& err);
int RunPack(const PackOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vrd::tool
