/*
 * Holds the fixed name lists that copying, removal and clean-up after an abort work from. The
 * lists returned by reference are built on the first call and live until the program ends;
 * SaveFileNames and AbortDeletionList build a fresh vector each time. AbortDeletionList is derived
 * from RemovalList, so a file newly added to Categories or AlwaysCopied must be added to
 * RemovalList too, or it appears in neither deletion list.
 */
#include "installer/common/install_lists.h"

#include <cstdio>

namespace vrd::installer {

const std::vector<Category>& Categories() {
  static const std::vector<Category> categories = {
      {"BGM", "bgm", {"mg_bgm.vrd"}},
      {"音声", "voice", {"mg_ogg1.vrd", "mg_ogg2.vrd"}},
      {"絵", "pictures", {"mg_gra.vrd", "mg_gjp.vrd"}},
      {"動画", "animation", {"mg_anim.vrd"}},
      {"その他", "other", {"mg_se0.vrd", "mg_se1.vrd", "mg_se2.vrd"}},
  };
  return categories;
}

const std::vector<std::string_view>& AlwaysCopied() {
  static const std::vector<std::string_view> names = {
      "mg_data.vrd", kDiscGame, kDiscRemover, kReadme, kLibraries[0], kLibraries[1], kLibraries[2]};
  return names;
}

const std::vector<std::string_view>& RemovalList() {
  // "remover.exe" differs in case from kInstalledRemover, so these names have to be matched
  // ignoring ASCII case, as DeleteNamed does.
  static const std::vector<std::string_view> names = {
      kInstalledGame, "remover.exe", kReadme,       "mg_data.vrd", "mg_data2.vrd", "mg_gra.vrd",
      "mg_bgm.vrd",   "mg_banm.vrd", "mg_gdt.vrd",  "mg_gjp.vrd",  "mg_gra2.vrd",  "mg_gra3.vrd",
      "mg_se0.vrd",   "mg_se1.vrd",  "mg_se2.vrd",  "mg_wav1.vrd", "mg_wav2.vrd",  "mg_wav3.vrd",
      "mg_wav4.vrd",  "mg_ogg1.vrd", "mg_ogg2.vrd", "mg_ogg3.vrd", "mg_anim.vrd",  "save0.dat",
      "kaiso.dat",    kLibraries[0], kLibraries[1], kLibraries[2]};
  return names;
}

std::vector<std::string> SaveFileNames() {
  std::vector<std::string> names;
  for (int slot = 1; slot <= kSaveSlots; ++slot) {
    char name[32];
    // Slot 7 becomes "save07.dat". Slots start at 1, so none of these collides with the
    // player-wide "save0.dat" added below.
    std::snprintf(name, sizeof name, "save%02d.dat", slot);
    names.push_back(std::string(kSaveFolder) + "/" + name);
  }
  // The player-wide data lives beside the slots, with the copy kept of it.
  for (const char* name : {"save0.dat", "save0.bak", "kaiso.dat"}) {
    names.push_back(std::string(kSaveFolder) + "/" + name);
  }
  // What the game keeps there besides: its automatic saves, the marker of a
  // run that has not ended, and a damaged "kaiso.dat" it set aside.
  for (int slot = 1; slot <= kAutoSaveSlots; ++slot) {
    char name[32];
    std::snprintf(name, sizeof name, "auto%02d.dat", slot);
    names.push_back(std::string(kSaveFolder) + "/" + name);
  }
  for (const char* name : {"running.lock", "kaiso.dat.bad"}) {
    names.push_back(std::string(kSaveFolder) + "/" + name);
  }
  return names;
}

std::vector<std::string_view> AbortDeletionList() {
  std::vector<std::string_view> names;
  for (std::string_view name : RemovalList()) {
    // These two hold the player's data and may predate the aborted installation.
    if (name != "save0.dat" && name != "kaiso.dat") names.push_back(name);
  }
  // Not yet renamed when the copy stopped.
  names.push_back(kDiscGame);
  names.push_back(kDiscRemover);
  return names;
}

const std::array<Shortcut, 3>& Shortcuts() {
  // The targets are the installed names, not the disc's, so they are valid only once the files
  // have been renamed.
  static const std::array<Shortcut, 3> shortcuts = {{
      {"MIRUNE.desktop", kInstalledGame},
      {"お読みください.desktop", kReadme},
      {"アンインストール.desktop", kInstalledRemover},
  }};
  return shortcuts;
}

}  // namespace vrd::installer
