// Per-kind conversions between entries as archives store them and files as
// authors edit them. Each direction is a small table; a kind or extension
// without a row is "not handled" and passes through unchanged.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/archive/archive_index.h"
#include "tools/vrdtool/result.h"

namespace vrd::tool {

// Scenario scripts live in the fixed-layout archives, compressed pictures in
// the picture volumes "mg_gra*.vrd", JPEG pictures in "mg_gjp.vrd".
enum class EntryKind { Scenario, Picture, JpegPicture, Other };

EntryKind KindForArchive(const std::filesystem::path& archive, archive::IndexLayout layout);

struct DecodedEntry {
  std::string extension;  // with the dot, e.g. ".txt"
  std::vector<std::uint8_t> bytes;
};

// nullopt: no decoder for `kind`. `label` names the entry in messages.
std::optional<Result<DecodedEntry>> DecodeEntry(EntryKind kind,
                                                std::span<const std::uint8_t> stored,
                                                std::string_view label);

struct EncodedEntry {
  std::string name;  // stored form (CP932)
  std::vector<std::uint8_t> bytes;
};

// nullopt: no encoder for files with `extension` (compared ignoring ASCII case).
// Otherwise the entries the file becomes: first its own, named `entry_name`,
// then any companions (a slot picture with alpha also gives its mask).
// `label` names the file in messages.
std::optional<Result<std::vector<EncodedEntry>>> EncodeFile(std::string_view extension,
                                                            std::string_view entry_name,
                                                            std::span<const std::uint8_t> contents,
                                                            std::string_view label);

}  // namespace vrd::tool
