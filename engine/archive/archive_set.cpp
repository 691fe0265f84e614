/*
 * Fills an ArchiveSet with the indexes of the game's archives and reports damage found in them.
 * The scenario pair is read in the Fixed layout from the program folder alone, while the media
 * archives use the Variable layout and some may come from the disc folder. Both routes end in
 * ReadAndTell, so a damaged index is reported whichever way it was found.
 */
#include "engine/archive/archive_set.h"

#include <cstdio>

#include "platform/file_io.h"
#include "platform/problem_log.h"
#include "platform/text_codec.h"

namespace vrd::archive {
namespace {

// A damaged index is reported but still returned, so the entries that could be read stay usable.
ArchiveIndex ReadAndTell(const std::filesystem::path& path, IndexLayout layout) {
  ArchiveIndex index = ReadIndexFile(path, layout);
  if (!index.damage.empty()) {
    platform::ReportProblemOnce("index:" + path.string(),
                                path.string() + ": damaged archive index (" + index.damage + ")");
  }
  return index;
}

// The program folder first; the disc folder only when the family allows it for
// this volume. An archive found nowhere gives an empty index with no path.
ArchiveIndex LocateAndRead(const std::string& file_name, bool disc_fallback,
                           const std::filesystem::path& program_folder,
                           const std::filesystem::path& disc_folder) {
  std::filesystem::path path = program_folder / file_name;
  if (!platform::IsRegularFile(path)) {
    path.clear();
    if (disc_fallback) {
      // An absolute disc_folder replaces program_folder in this join, while a relative one is
      // taken from inside it.
      const std::filesystem::path on_disc = program_folder / disc_folder / file_name;
      if (platform::IsRegularFile(on_disc)) path = on_disc;
    }
  }
  // A missing archive is passed over without a report.
  if (path.empty()) return ArchiveIndex{};
  return ReadAndTell(path, IndexLayout::Variable);
}

std::string Numbered(const char* pattern, int number) {
  char name[32];
  std::snprintf(name, sizeof name, pattern, number);
  return name;
}

}  // namespace

std::array<const ArchiveIndex*, 4> PictureSearchOrder(const ArchiveSet& set) {
  // The pointers lead into the set itself, so they hold only while it stays alive and in place. An
  // index among them may be empty.
  return {&set.jpeg_pictures, &set.pictures[2], &set.pictures[1], &set.pictures[0]};
}

void BuildScenarioIndexes(ArchiveSet& set, const std::filesystem::path& program_folder) {
  set.scenario = ReadAndTell(program_folder / kScenarioArchive, IndexLayout::Fixed);
  set.scenario_override =
      ReadAndTell(program_folder / kScenarioOverrideArchive, IndexLayout::Fixed);
}

void BuildMediaIndexes(ArchiveSet& set, const std::filesystem::path& program_folder,
                       const std::filesystem::path& disc_folder) {
  auto read = [&](const std::string& name, bool disc_fallback) {
    return LocateAndRead(name, disc_fallback, program_folder, disc_folder);
  };
  set.pictures[0] = read("mg_gra.vrd", true);
  set.pictures[1] = read("mg_gra2.vrd", false);
  set.pictures[2] = read("mg_gra3.vrd", false);
  set.jpeg_pictures = read("mg_gjp.vrd", true);
  for (int i = 0; i < 5; ++i) set.waves[i] = read(Numbered("mg_wav%d.vrd", i + 1), false);
  for (int i = 0; i < 3; ++i) set.effects[i] = read(Numbered("mg_se%d.vrd", i), true);
  // File numbers start at 1 here but at 0 for the effects. Only mg_ogg1 and mg_ogg2 may come from
  // the disc; mg_ogg3 must be in the program folder.
  for (int i = 0; i < 3; ++i) set.voices[i] = read(Numbered("mg_ogg%d.vrd", i + 1), i < 2);
  set.music = read("mg_bgm.vrd", true);
  set.animation = read("mg_anim.vrd", true);
  set.animation2 = read("mg_anim2.vrd", true);
}

void ReportDamagedEntry(const ArchiveIndex& index, int entry, std::string_view kind,
                        std::string_view problem) {
  // A position outside the index throws std::out_of_range; a negative one does too, since the cast
  // makes it huge.
  const std::string& name = index.names.at(static_cast<std::size_t>(entry));
  // The key holds the raw name and leaves out kind and problem, so different problems of one entry
  // share a key.
  platform::ReportProblemOnce("entry:" + index.path.string() + ":" + name,
                              index.path.string() + ": " + std::string(kind) + " " +
                                  platform::Cp932ToUtf8Lossy(name) + " " + std::string(problem));
}

}  // namespace vrd::archive
