/*
 * Runs one launcher command under a lock. A plain start copies the disc's installer to the
 * temporary folder, records the disc folder as CDPath and starts the copy; the other commands
 * delete that copy and the launcher's settings, and one of them then starts a given program. The
 * lock is given up before a program is started, because the installer starts a launcher again when
 * it closes, and that one would find the lock taken and leave without deleting anything.
 */
#include "installer/trapper/launcher.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "installer/common/file_ops.h"
#include "installer/common/install_lists.h"
#include "installer/common/spawn.h"
#include "platform/instance_lock.h"
#include "platform/text_codec.h"

namespace vrd::installer {
namespace {

constexpr int kDeleteAttempts = 100;
// Mode 0755: the owner may do everything, others may read and run.
constexpr mode_t kProgramMode = S_IRWXU | S_IRGRP | S_IXGRP | S_IROTH | S_IXOTH;

class NoProgress : public CopyProgress {
 public:
  void Step(bool) override {}
  bool AbortRequested() override { return false; }
};

// The installer may still be ending when it asks for this: keep trying.
void DeleteCopy(const LauncherEnvironment& environment, platform::SettingsStore& settings) {
  const std::filesystem::path copy = TemporaryCopy(environment.temporary_folder);
  for (int attempt = 0; attempt < kDeleteAttempts; ++attempt) {
    ::chmod(copy.c_str(), kProgramMode);
    // A copy that is already gone counts as deleted, so a repeated request ends at once.
    if (::unlink(copy.c_str()) == 0 || errno == ENOENT) break;
  }
  // The settings go even if the copy could not be deleted. CDPath goes with them, so an installer
  // later started directly uses its own folder as the disc.
  settings.DeleteKey(platform::kLauncherKey);
}

}  // namespace

std::optional<LauncherCommand> ParseLauncherCommand(const std::vector<std::string>& arguments) {
  LauncherCommand command;
  if (arguments.empty()) return command;
  if (arguments.size() == 1 && arguments[0] == "-DelReq") {
    command.kind = LauncherCommand::Kind::DeleteCopy;
    return command;
  }
  if (arguments.size() == 3 && arguments[0] == "-RunReq") {
    command.kind = LauncherCommand::Kind::DeleteCopyAndRun;
    command.folder = arguments[1];
    command.program = arguments[2];
    return command;
  }
  return std::nullopt;
}

std::filesystem::path SystemTemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset.
  return folder != nullptr && folder[0] != '\0' ? folder : "/tmp";
}

std::filesystem::path TemporaryCopy(const std::filesystem::path& temporary_folder) {
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::canonical(temporary_folder, ec);
  // Resolving fails for a folder that does not exist; the path is then used as given.
  if (ec) folder = temporary_folder;
  return folder / kTemporaryInstaller;
}

std::string StartErrorName(int error) {
  switch (error) {
    case ENOENT:
      // The tab belongs to the recorded text.
      return "ERROR_FILE_NOT_FOUND\t";
    case ENOTDIR:
      return "ERROR_PATH_NOT_FOUND\t";
    case ENOEXEC:
      return "ERROR_BAD_FORMAT";
    default:
      return "不明";
  }
}

int RunLauncher(const LauncherCommand& command, const LauncherEnvironment& environment,
                platform::SettingsStore& settings) {
  // One launcher at a time.
  std::optional<platform::InstanceLock> lock = platform::InstanceLock::Acquire(kLauncherLock);
  // A second launcher leaves quietly with success, not with an error.
  if (!lock) return 0;
  if (command.kind != LauncherCommand::Kind::Plain) {
    DeleteCopy(environment, settings);
    if (command.kind == LauncherCommand::Kind::DeleteCopyAndRun) {
      lock.reset();
      int error = 0;
      if (Run({command.program, {}, command.folder}, environment.wait_for_children, &error) < 0) {
        std::fprintf(stderr, "trapper: cannot start %s: %s\n", command.program.c_str(),
                     std::strerror(error));
      }
    }
    return 0;
  }

  // An installer that runs already is left alone.
  if (!platform::InstanceLock::Acquire(kSetupLock)) return 0;
  // The installer's lock was taken only to test it and went with that statement, so the copy can
  // take it for itself.
  const std::filesystem::path copy = TemporaryCopy(environment.temporary_folder);
  ::chmod(copy.c_str(), kProgramMode);
  // If the disc folder has no installer, nothing is copied and the start below decides the
  // outcome.
  if (const auto installer = FindNoCase(environment.current_folder, kDiscInstaller)) {
    NoProgress progress;
    static_cast<void>(CopyInPieces(*installer, copy, progress));
  }
  ::chmod(copy.c_str(), kProgramMode);
  // Written before the start, because the installer reads CDPath as it opens and again as it
  // closes.
  settings.Write(platform::kLauncherKey, "CDPath",
                 platform::Utf8ToCp932Lossy(environment.current_folder.string()));

  // The launcher's own work is done; headless, it waits for the installer
  // (which starts a launcher of its own when it closes) without holding the lock.
  lock.reset();
  int error = 0;
  int code = Run({copy, {}, {}}, environment.wait_for_children, &error);
  if (code < 0) {
    settings.Write(platform::kLauncherKey, "Err",
                   platform::Utf8ToCp932Lossy(StartErrorName(error)));
    // The second try uses the folder as it was given, with links unresolved: if /tmp links to
    // /data/tmp, the first try ran the copy under /data/tmp and this one goes through /tmp.
    code = Run({environment.temporary_folder / kTemporaryInstaller, {}, {}},
               environment.wait_for_children, &error);
  }
  // Only a failed start gives 1; the installer's own exit code is not passed on.
  return code < 0 ? 1 : 0;
}

}  // namespace vrd::installer
