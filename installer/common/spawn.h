// Starting another program directly (posix_spawn), never through a shell: the
// arguments reach it exactly as given, whatever characters they hold.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vrd::installer {

struct SpawnRequest {
  std::filesystem::path program;  // a path, or a bare name looked up in $PATH
  std::vector<std::string> arguments;
  std::filesystem::path folder;  // the child's current folder; empty: ours
};

struct SpawnResult {
  pid_t pid = -1;
  int error = 0;  // errno when it could not be started
  bool ok() const { return pid > 0; }
};

SpawnResult Spawn(const SpawnRequest& request);

// Waits for the child; its exit code, or 128 + the signal that ended it.
int WaitForExit(pid_t pid);

// Collects the exit status of children that have ended, so programs started
// without waiting (the readme's viewer) leave no zombie while this one runs.
void ReapEndedChildren();

// Starts the program and, when `wait` is set, waits for it. -1 when it could
// not be started, else 0 (not waited for) or its exit code.
int Run(const SpawnRequest& request, bool wait, int* error = nullptr);

}  // namespace vrd::installer
