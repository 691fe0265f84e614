#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace vrd::platform {
namespace {

// The temporary folder, also when it is unusable: opening the lock file there
// then fails and says where.
std::filesystem::path TemporaryFolder() {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (!error) return folder;
  const char* named = std::getenv("TMPDIR");
  return named != nullptr && named[0] != '\0' ? named : "/tmp";
}

bool IsFolder(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

}  // namespace

std::filesystem::path InstanceLock::LockFolder() {
  // A session without a runtime folder (su, cron, a container) or with one
  // that has been removed still gets a lock, in the temporary folder.
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
      runtime != nullptr && runtime[0] == '/' && IsFolder(runtime) &&
      ::access(runtime, W_OK | X_OK) == 0) {
    return runtime;
  }
  return TemporaryFolder();
}

std::optional<InstanceLock> InstanceLock::Acquire(std::string_view name, std::string* why) {
  // In a shared temporary folder the user id keeps users apart, as a session's
  // named mutexes would be.
  std::string file = "vrd-" + std::to_string(::getuid()) + "-" + std::string(name) + ".lock";
  const std::string path = (LockFolder() / file).string();
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (why != nullptr) *why = "cannot create the lock file " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    if (why != nullptr) {
      *why = error == EWOULDBLOCK ? "another copy is already running (it holds " + path + ")"
                                  : "cannot lock " + path + ": " + std::strerror(error);
    }
    return std::nullopt;
  }
  return InstanceLock(fd);
}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace vrd::platform
