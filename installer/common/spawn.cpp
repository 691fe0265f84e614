/*
 * Starts child programs with posix_spawn and turns their ends into plain integers. Spawn builds
 * the argument list and file actions and reports a pid or an error number; Run passes that pid on
 * to WaitForExit when asked to wait. A child nobody waits for is left to ReapEndedChildren, which
 * the caller has to call now and then.
 */
#include "installer/common/spawn.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

namespace vrd::installer {
namespace {

// posix_spawn's own structures, released however the start goes.
class SpawnActions {
 public:
  SpawnActions() { ok_ = ::posix_spawn_file_actions_init(&actions_) == 0; }
  ~SpawnActions() {
    if (ok_) ::posix_spawn_file_actions_destroy(&actions_);
  }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  bool ok() const { return ok_; }
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_{};
  bool ok_ = false;
};

}  // namespace

SpawnResult Spawn(const SpawnRequest& request) {
  SpawnResult result;
  SpawnActions actions;
  if (!actions.ok()) {
    result.error = ENOMEM;
    return result;
  }
  // The change of folder takes place in the child before the program is executed, so our own
  // folder stays as it is.
  if (!request.folder.empty()) {
    const int failed =
        ::posix_spawn_file_actions_addchdir_np(actions.get(), request.folder.c_str());
    if (failed != 0) {
      result.error = failed;
      return result;
    }
  }
  const std::string program = request.program.string();
  std::vector<char*> argv;
  // argv only borrows the strings, so program and request must outlive the call.
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : request.arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  pid_t pid = -1;
  const bool search = program.find('/') == std::string::npos;
  const int failed =
      search ? ::posix_spawnp(&pid, program.c_str(), actions.get(), nullptr, argv.data(), environ)
             : ::posix_spawn(&pid, program.c_str(), actions.get(), nullptr, argv.data(), environ);
  // posix_spawn returns the error number itself and does not report it through errno.
  if (failed != 0) {
    result.error = failed;
    return result;
  }
  result.pid = pid;
  return result;
}

int WaitForExit(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child killed by signal 9 gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Takes any ended child, so a pid still meant for WaitForExit can be lost here.
void ReapEndedChildren() {
  while (::waitpid(-1, nullptr, WNOHANG) > 0) {
  }
}

int Run(const SpawnRequest& request, bool wait, int* error) {
  const SpawnResult started = Spawn(request);
  if (error != nullptr) *error = started.error;
  if (!started.ok()) return -1;
  return wait ? WaitForExit(started.pid) : 0;
}

}  // namespace vrd::installer
