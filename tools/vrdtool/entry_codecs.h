// Per-kind conversions between entries as archives store them and files as
// authors edit them. Each direction is a small table; a kind or extension
// without a row is "not handled" and passes through unchanged.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/archive/archive_index.h"
#include "tools/vrdtool/result.h"

namespace vrd::tool {

enum class EntryKind { Scenario, Other };

// Scenario scripts live in the fixed-layout archives.
EntryKind KindForArchive(archive::IndexLayout layout);

struct DecodedEntry {
  std::string extension;  // with the dot, e.g. ".txt"
  std::vector<std::uint8_t> bytes;
};

// nullopt: no decoder for `kind`. `label` names the entry in messages.
std::optional<Result<DecodedEntry>> DecodeEntry(EntryKind kind,
                                                std::span<const std::uint8_t> stored,
                                                std::string_view label);

// nullopt: no encoder for files with `extension` (compared ignoring ASCII case).
// `label` names the file in messages.
std::optional<Result<std::vector<std::uint8_t>>> EncodeFile(std::string_view extension,
                                                            std::span<const std::uint8_t> contents,
                                                            std::string_view label);

}  // namespace vrd::tool
