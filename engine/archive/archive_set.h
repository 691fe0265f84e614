// Every archive the engine reads, by family, with the names and the disc-folder
// fallbacks each family allows.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/archive/archive_index.h"

namespace vrd::archive {

struct ArchiveSet {
  ArchiveIndex scenario;                 // "mg_data.vrd"
  ArchiveIndex scenario_override;        // "mg_data2.vrd"
  std::array<ArchiveIndex, 3> pictures;  // "mg_gra.vrd", "mg_gra2.vrd", "mg_gra3.vrd"
  ArchiveIndex jpeg_pictures;            // "mg_gjp.vrd"
  std::array<ArchiveIndex, 5> waves;     // "mg_wav1.vrd" .. "mg_wav5.vrd"
  std::array<ArchiveIndex, 3> effects;   // "mg_se0.vrd" .. "mg_se2.vrd"
  std::array<ArchiveIndex, 3> voices;    // "mg_ogg1.vrd" .. "mg_ogg3.vrd"
  ArchiveIndex music;                    // "mg_bgm.vrd"
  ArchiveIndex animation;                // "mg_anim.vrd"
  ArchiveIndex animation2;               // "mg_anim2.vrd"
};

inline constexpr const char* kScenarioArchive = "mg_data.vrd";
inline constexpr const char* kScenarioOverrideArchive = "mg_data2.vrd";

// The indexes a picture name is looked up in, in order: the JPEG archive, then
// picture volumes 3, 2 and 1. The first index holding the name decides, so a
// JPEG hides a compressed picture of the same name and a later volume an
// earlier one.
std::array<const ArchiveIndex*, 4> PictureSearchOrder(const ArchiveSet& set);

// Reads the two scenario indexes from the program folder. Here and below, a
// damaged index is told once (standard error and the problem log) and what
// could be read of it is used.
void BuildScenarioIndexes(ArchiveSet& set, const std::filesystem::path& program_folder);

// Reads the indexes of every other family in order: pictures, JPEG pictures,
// waves, sound effects, voices, music, animation, animation 2. Where a family
// allows it, an archive missing from the program folder is looked for in the
// disc folder (relative disc folders count from the program folder).
void BuildMediaIndexes(ArchiveSet& set, const std::filesystem::path& program_folder,
                       const std::filesystem::path& disc_folder);

// Tells once per archive and entry that the entry cannot be used, so a damaged
// download shows as such rather than as a fault of the script: "PATH: KIND
// NAME PROBLEM" ("…/mg_gra.vrd: picture BG01 cannot be decoded").
void ReportDamagedEntry(const ArchiveIndex& index, int entry, std::string_view kind,
                        std::string_view problem);

}  // namespace vrd::archive
