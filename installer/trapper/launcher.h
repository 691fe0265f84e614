// The disc's launcher: runs the installer from a temporary copy so the disc can
// be changed meanwhile, and deletes that copy when the installer is done.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/settings_store.h"

namespace vrd::installer {

struct LauncherCommand {
  enum class Kind { Plain, DeleteCopy, DeleteCopyAndRun };
  Kind kind = Kind::Plain;
  std::filesystem::path folder;   // -RunReq: the program's current folder
  std::filesystem::path program;  // -RunReq: the program to start
};

// No arguments: the plain start; "-DelReq"; "-RunReq FOLDER PROGRAM".
// nullopt for anything else.
std::optional<LauncherCommand> ParseLauncherCommand(const std::vector<std::string>& arguments);

// The temporary folder as the system gives it: $TMPDIR, else /tmp.
std::filesystem::path SystemTemporaryFolder();
// The copy's place: the temporary folder in its canonical form (links
// resolved) when it exists, followed by the copy's name.
std::filesystem::path TemporaryCopy(const std::filesystem::path& temporary_folder);

// What "Err" records when the copy could not be started (errno of the start).
std::string StartErrorName(int error);

struct LauncherEnvironment {
  std::filesystem::path current_folder;
  std::filesystem::path temporary_folder;
  bool wait_for_children = false;
};

// Runs the command; the exit code.
int RunLauncher(const LauncherCommand& command, const LauncherEnvironment& environment,
                platform::SettingsStore& settings);

}  // namespace vrd::installer
