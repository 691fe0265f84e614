// A system-wide named lock in place of a named mutex: an advisory lock on a
// file in the user's runtime folder. The kernel drops it when the process ends,
// however it ends.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vrd::platform {

class InstanceLock {
 public:
  // Takes the lock called `name` ("VRD_ENGINE", "VRD_SETUP", ...). Returns
  // nullopt when another process holds it or the lock file cannot be created;
  // `why`, when given, then says which of the two, with the file's path.
  static std::optional<InstanceLock> Acquire(std::string_view name, std::string* why = nullptr);

  // $XDG_RUNTIME_DIR when it names a folder this user can write in, else the
  // temporary folder ($TMPDIR, else /tmp).
  static std::filesystem::path LockFolder();

  InstanceLock(InstanceLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  InstanceLock& operator=(InstanceLock&& other) noexcept;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  ~InstanceLock();

 private:
  explicit InstanceLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace vrd::platform
