// The names every installation program agrees on: what the disc holds, what an
// installation copies and renames, what a removal deletes, where the shortcuts
// go, and the settings values and locks the programs hand over through.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vrd::installer {

inline constexpr std::string_view kProductName = "MIRUNE";

// The disc.
inline constexpr std::string_view kDiscLauncher = "SETUP.EXE";
inline constexpr std::string_view kDiscInstaller = "SUVRD.DAT";
inline constexpr std::string_view kDiscGame = "EXE.DAT";
inline constexpr std::string_view kDiscRemover = "remover.dat";
inline constexpr std::string_view kReadme = "readme.txt";

// The install folder.
inline constexpr std::string_view kInstalledGame = "MIRUNE.EXE";
inline constexpr std::string_view kInstalledRemover = "REMOVER.EXE";
inline constexpr std::string_view kSaveFolder = "save";
inline constexpr int kSaveSlots = 99;
// The game's rotating automatic saves, "auto01.dat" on.
inline constexpr int kAutoSaveSlots = 5;

// The launcher's temporary copy of the installer.
inline constexpr std::string_view kTemporaryInstaller = "SUVRDTMP.EXE";

// Locks standing in for the named mutexes.
inline constexpr std::string_view kSetupLock = "VRD_SETUP";
inline constexpr std::string_view kLauncherLock = "VRD_SETUP_LAUNCHER";

// Settings values (the game key and the launcher key are in settings_store.h).
inline constexpr std::string_view kShellFoldersKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// The game's libraries ship beside it under their Linux names (the sonames the
// engine is linked against), in the places of the Ogg and Vorbis libraries.
inline constexpr std::array<std::string_view, 3> kLibraries = {"libogg.so.0", "libvorbis.so.0",
                                                               "libvorbisfile.so.3"};

struct Category {
  std::string_view caption;      // UTF-8
  std::string_view script_name;  // how an answers file names it
  std::vector<std::string_view> files;
};

// The optional categories, in the order they are copied.
const std::vector<Category>& Categories();

// Copied after the categories, in this order, whatever was chosen.
const std::vector<std::string_view>& AlwaysCopied();

// Every name a removal deletes from the install folder (the save files aside).
const std::vector<std::string_view>& RemovalList();

// "save/save01.dat" .. "save/save99.dat", relative to the install folder.
std::vector<std::string> SaveFileNames();

// Names deleted after an aborted installation: everything the removal list and
// the always-copied list name except the player's own data.
std::vector<std::string_view> AbortDeletionList();

// The three Start-menu entries, as freedesktop `.desktop` files.
struct Shortcut {
  std::string_view file;    // in Programs/QOR/MIRUNE
  std::string_view target;  // in the install folder
};
const std::array<Shortcut, 3>& Shortcuts();

}  // namespace vrd::installer
