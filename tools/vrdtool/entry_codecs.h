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
// the picture volumes "mg_gra*.vrd", JPEG pictures in "mg_gjp.vrd", byte-coded
// music in "mg_bgm.vrd", block-coded sound effects in "mg_se*.vrd", Ogg Vorbis
// voices in "mg_ogg*.vrd" and plain waves (whose names the engine only checks
// for) in "mg_wav*.vrd".
enum class EntryKind { Scenario, Picture, JpegPicture, Music, Effect, Voice, Wave, Other };

EntryKind KindForArchive(const std::filesystem::path& archive, archive::IndexLayout layout);

// A file written beside the decoded one: the same name with its own extension
// (a music track's loop point, NAME.loop).
struct CompanionFile {
  std::string extension;
  std::vector<std::uint8_t> bytes;
};

struct DecodedEntry {
  std::string extension;  // with the dot, e.g. ".txt"
  std::vector<std::uint8_t> bytes;
  std::vector<CompanionFile> companions;
};

// nullopt: no decoder for `kind`. `label` names the entry in messages.
std::optional<Result<DecodedEntry>> DecodeEntry(EntryKind kind,
                                                std::span<const std::uint8_t> stored,
                                                std::string_view label);

struct EncodedEntry {
  std::string name;  // stored form (CP932)
  std::vector<std::uint8_t> bytes;
};

// Where a file being encoded comes from and goes to.
struct EncodeSource {
  EntryKind kind = EntryKind::Other;  // of the archive being packed
  std::filesystem::path file;         // for companion files beside it (NAME.loop)
};

// nullopt: no encoder for files with `extension` (compared ignoring ASCII case)
// going into an archive of `source.kind`. Otherwise the entries the file
// becomes: first its own, named `entry_name`, then any companions (a slot
// picture with alpha also gives its mask). `label` names the file in messages.
std::optional<Result<std::vector<EncodedEntry>>> EncodeFile(std::string_view extension,
                                                            std::string_view entry_name,
                                                            std::span<const std::uint8_t> contents,
                                                            const EncodeSource& source,
                                                            std::string_view label);

// The file name suffix of a music track's loop point: decimal text holding the
// sample frame the loop starts at.
inline constexpr std::string_view kLoopExtension = ".loop";

}  // namespace vrd::tool
