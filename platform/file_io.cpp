/*
 * Reads, writes and replaces files through POSIX descriptors, reporting a failure as the step that
 * failed plus its errno. Each descriptor has one owner that closes it, and moving or releasing it
 * leaves -1 behind, so no descriptor is closed twice. WriteWholeFile and FileWriter write straight
 * into the target and can leave it incomplete, whereas ReplaceFile fills a temporary file beside
 * the target and renames it over the old one when it is complete.
 */
#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace vrd::platform {
namespace {

// The permission bits the usual creation of a file would give it.
constexpr mode_t kSharedFileMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;
constexpr mode_t kOwnerOnlyFileMode = S_IRUSR | S_IWUSR;
// Leaves out the file type that st_mode also carries, but keeps the set-id and sticky bits.
constexpr mode_t kPermissionBits = 07777;

// Takes errno as it stands, so it must directly follow the failed call. In a return statement it
// still runs before the destructors, whose own close could change errno.
FileStatus Failed(FileStep step) {
  return FileStatus{step, errno};
}

// A descriptor closed when it goes, unless Close() already did.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Hands the descriptor to the caller, who must close it from then on.
  int Release() { return std::exchange(fd_, -1); }
  // The descriptor is given up even when close reports an error: its number may already belong to
  // another file, and closing it again could hit that one.
  bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

 private:
  int fd_;
};

// A write may take only part of the data: of 10 bytes it may accept 4, and the loop goes on with
// the other 6. An interrupted call is repeated; a result of 0 counts as failure, or the loop might
// never end.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return true;
}

// Created or truncated, with the usual permissions.
int OpenForWriting(const std::filesystem::path& path) {
  // An existing file loses its contents right here, before anything new is written. O_CLOEXEC
  // keeps the descriptor out of programs started later.
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kSharedFileMode);
}

std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// An existing file keeps its permission bits through a replacement; a new one
// gets the wanted ones as the umask allows. (mkstemp alone would leave every
// replaced file readable by its owner only.)
mode_t ModeForReplacement(const std::filesystem::path& path, NewFileAccess access) {
  struct stat existing {};
  // An existing file with mode 0640 keeps 0640. A new shared one under umask 022 gets 0666 without
  // 022, that is 0644.
  if (::stat(path.c_str(), &existing) == 0) return existing.st_mode & kPermissionBits;
  if (access == NewFileAccess::OwnerOnly) return kOwnerOnlyFileMode;
  // The mask can be read only by setting it, so it is put back at once.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return kSharedFileMode & ~mask;
}

// Removes the temporary file unless it was renamed into place.
class TemporaryFile {
 public:
  // The file lies beside its target because a rename works only within one file system. For
  // "save/a.dat" the pattern is "save/.a.dat.tmp-XXXXXX"; mkostemp writes the real name into
  // path_, which therefore has to be declared before fd_.
  explicit TemporaryFile(const std::filesystem::path& target)
      : path_((target.parent_path() / ("." + target.filename().string() + ".tmp-XXXXXX")).string()),
        fd_(::mkostemp(path_.data(), O_CLOEXEC)) {}
  ~TemporaryFile() {
    fd_.Close();
    if (!renamed_ && created()) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  bool created() const { return created_; }
  int fd() const { return fd_.get(); }
  bool Close() { return fd_.Close(); }
  bool RenameTo(const std::filesystem::path& target) {
    // After a failed rename the flag stays false, and the destructor deletes the temporary file.
    renamed_ = std::rename(path_.c_str(), target.c_str()) == 0;
    return renamed_;
  }

 private:
  std::string path_;
  Descriptor fd_;
  // Remembered because fd_ is -1 after Close, when the destructor still has to know whether there
  // is a file to delete. It reads fd_, so it must be declared after it.
  bool created_ = fd_.get() >= 0;
  bool renamed_ = false;
};

}  // namespace

std::string FileStatus::Message() const {
  const char* what = "";
  switch (failed) {
    case FileStep::None:
      return "no failure";
    case FileStep::Open:
      what = "cannot open";
      break;
    case FileStep::Read:
      what = "cannot read";
      break;
    case FileStep::CreateTemporary:
      what = "cannot create a temporary file";
      break;
    case FileStep::Write:
      what = "cannot write";
      break;
    case FileStep::Sync:
      what = "cannot flush to disk";
      break;
    case FileStep::Close:
      what = "cannot close";
      break;
    case FileStep::Rename:
      what = "cannot replace";
      break;
    case FileStep::SyncFolder:
      what = "cannot flush the folder to disk";
      break;
  }
  return std::string(what) + ": " + std::strerror(error);
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path,
                                                       FileStatus* status) {
  FileStatus ignored;
  // Lets the code below write a status without asking each time whether the caller wants one.
  FileStatus& result = status != nullptr ? *status : ignored;
  result = {};
  auto reader = FileReader::Open(path);
  if (!reader) {
    result = Failed(FileStep::Open);
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(reader->Size()));
  // A read cut short by the end of the file sets no errno. Clearing it first keeps an older,
  // unrelated error out of the status.
  errno = 0;
  // The size is the one found at opening: a file that has shrunk since then fails here, and bytes
  // added since then are not read.
  if (reader->ReadAt(0, bytes) != bytes.size()) {
    result = Failed(FileStep::Read);
    return std::nullopt;
  }
  return bytes;
}

std::optional<std::string> ReadTextFile(const std::filesystem::path& path) {
  auto bytes = ReadWholeFile(path);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::optional<FileReader> FileReader::Open(const std::filesystem::path& path) {
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return std::nullopt;
  // Opening a folder for reading succeeds, so the type is checked here and errno set by hand, to
  // give callers a reason as for any failed open.
  if (!S_ISREG(info.st_mode)) {
    errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    return std::nullopt;
  }
  return FileReader(fd.Release(), static_cast<std::uint64_t>(info.st_size));
}

FileReader::~FileReader() {
  if (fd_ >= 0) ::close(fd_);
}

// The source is left with -1, so its destructor closes nothing.
FileReader::FileReader(FileReader&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_) {}

FileReader& FileReader::operator=(FileReader&& other) noexcept {
  // Without this check, moving a reader onto itself would close the descriptor it is to keep.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    size_ = other.size_;
  }
  return *this;
}

// Returns the number of bytes read; fewer than asked means the end of the file or an error. pread
// leaves the file position alone, so reads do not depend on their order.
std::size_t FileReader::ReadAt(std::uint64_t offset, std::span<std::uint8_t> destination) const {
  std::size_t done = 0;
  while (done < destination.size()) {
    const std::uint64_t at = offset + done;
    // Larger offsets would turn negative as a signed off_t.
    if (at > static_cast<std::uint64_t>(INT64_MAX)) break;
    const ssize_t got =
        ::pread(fd_, destination.data() + done, destination.size() - done, static_cast<off_t>(at));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

FileStatus WriteWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  Descriptor fd(OpenForWriting(path));
  if (fd.get() < 0) return Failed(FileStep::Open);
  if (!WriteAll(fd.get(), bytes)) return Failed(FileStep::Write);
  // Closed by hand because some file systems report a failed write only at this point, and the
  // destructor would drop that error.
  if (!fd.Close()) return Failed(FileStep::Close);
  return {};
}

FileStatus WriteWholeFile(const std::filesystem::path& path, std::string_view text) {
  return WriteWholeFile(path, AsBytes(text));
}

std::optional<FileWriter> FileWriter::Create(const std::filesystem::path& path,
                                             FileStatus* status) {
  const int fd = OpenForWriting(path);
  if (fd < 0) {
    if (status != nullptr) *status = Failed(FileStep::Open);
    return std::nullopt;
  }
  return FileWriter(fd);
}

FileWriter::~FileWriter() {
  // An error here goes unseen, so a caller who needs the outcome must call Close.
  if (fd_ >= 0) ::close(fd_);
}

FileWriter::FileWriter(FileWriter&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), status_(other.status_) {}

FileWriter& FileWriter::operator=(FileWriter&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    status_ = other.status_;
  }
  return *this;
}

void FileWriter::Append(std::string_view text) {
  // The first failure sticks and later text is ignored, so a caller may append freely and check
  // once, at Close.
  if (fd_ < 0 || !status_.ok()) return;
  if (!WriteAll(fd_, AsBytes(text))) status_ = Failed(FileStep::Write);
}

FileStatus FileWriter::Close() {
  // The descriptor is closed even after a failed write, but the earlier error is kept. A second
  // Close just returns the same status.
  if (fd_ >= 0 && ::close(std::exchange(fd_, -1)) != 0 && status_.ok()) {
    status_ = Failed(FileStep::Close);
  }
  return status_;
}

FileStatus ReplaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                       NewFileAccess access) {
  TemporaryFile temporary(path);
  if (!temporary.created()) return Failed(FileStep::CreateTemporary);
  if (!WriteAll(temporary.fd(), bytes)) return Failed(FileStep::Write);
  // The contents must be on disk before the rename; otherwise a crash could leave the new name on
  // an incomplete file. A failure to set the mode is reported as the same step.
  if (::fchmod(temporary.fd(), ModeForReplacement(path, access)) != 0 ||
      ::fsync(temporary.fd()) != 0) {
    return Failed(FileStep::Sync);
  }
  if (!temporary.Close()) return Failed(FileStep::Close);
  if (!temporary.RenameTo(path)) return Failed(FileStep::Rename);
  // The rename itself lasts only once the folder's entry is on disk.
  const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
  Descriptor folder_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // By now the new contents are already in place; this failure says only that the rename might not
  // survive a crash.
  if (folder_fd.get() < 0 || ::fsync(folder_fd.get()) != 0) return Failed(FileStep::SyncFolder);
  return {};
}

FileStatus ReplaceFile(const std::filesystem::path& path, std::string_view text,
                       NewFileAccess access) {
  return ReplaceFile(path, AsBytes(text), access);
}

bool IsRegularFile(const std::filesystem::path& path) {
  std::error_code error;
  // A missing or unreachable file gives false, not an exception.
  return std::filesystem::is_regular_file(path, error);
}

bool IsFolder(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

bool CreateFolders(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // create_directories also returns false for a folder that already exists, so its result is not
  // used. Asking afterwards gives true for old and new folders, and false when a file is in the
  // way.
  return std::filesystem::is_directory(folder, error);
}

}  // namespace vrd::platform
