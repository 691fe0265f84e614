/*
 * Finds, copies and deletes files for the installation programs. In a copy, CopyInPieces reads the
 * source piece by piece while a PartFile collects the bytes under a temporary name beside the
 * destination, and Commit renames that file into place as the last step. A return before that
 * destroys the PartFile, which takes the unfinished file with it. Both deletion functions match
 * names ignoring ASCII case, DeleteNamed by one scan of the folder and DeleteRelative through
 * FindNoCase.
 */
#include "installer/common/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "engine/archive/ascii.h"
#include "installer/common/install_progress.h"
#include "platform/file_io.h"

namespace vrd::installer {
namespace {

constexpr int kReadAttempts = 10;
constexpr int kRefreshEvery = 8;
constexpr mode_t kPermissionBits = S_IRWXU | S_IRWXG | S_IRWXO;

// The temporary file of a copy: removed unless Commit renamed it.
class PartFile {
 public:
  PartFile(const std::filesystem::path& destination, mode_t mode)
      : destination_(destination),
        path_(destination.parent_path() / ("." + destination.filename().string() + ".part")) {
    ::unlink(path_.c_str());
    // O_EXCL fails on a name that exists, so the unlink above is what lets a copy start again
    // after an interrupted run left its temporary file behind.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    // The mode given to open() passes through the umask; the copy keeps the source's.
    if (fd_ >= 0) static_cast<void>(::fchmod(fd_, mode));
  }
  ~PartFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(path_.c_str());
  }
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;

  bool ok() const { return fd_ >= 0; }
  // A write may take only part of the bytes, so the span shrinks by what was written until it is
  // empty. A result of 0 counts as failure, since retrying it could loop forever.
  bool Write(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
      const ssize_t wrote = ::write(fd_, bytes.data(), bytes.size());
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) return false;
      bytes = bytes.subspan(static_cast<std::size_t>(wrote));
    }
    return true;
  }
  // The order matters: the data is synced before the rename, so the real name does not come to
  // stand for bytes that never reached the disk. fd_ is cleared before close so that the
  // destructor does not close the same descriptor twice when close reports an error.
  bool Commit() {
    if (::fsync(fd_) != 0) return false;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return false;
    if (::rename(path_.c_str(), destination_.c_str()) != 0) return false;
    committed_ = true;
    return true;
  }

 private:
  std::filesystem::path destination_;
  std::filesystem::path path_;
  int fd_ = -1;
  bool committed_ = false;
};

// Reads `buffer` whole at `offset`, again from its start after a short read.
bool ReadPiece(const platform::FileReader& reader, std::uint64_t offset,
               std::span<std::uint8_t> buffer) {
  for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
    if (reader.ReadAt(offset, buffer) == buffer.size()) return true;
  }
  return false;
}

}  // namespace

std::optional<std::filesystem::path> FindNoCase(const std::filesystem::path& folder,
                                                std::string_view name) {
  std::error_code ec;
  const std::filesystem::path exact = folder / name;
  // symlink_status does not follow links, so a dangling link still counts as an existing entry. An
  // empty name yields the folder itself, which DeleteRelative relies on for entries without a
  // parent folder.
  if (std::filesystem::exists(std::filesystem::symlink_status(exact, ec))) return exact;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (EqualsIgnoringAsciiCase(entry.path().filename().string(), name)) return entry.path();
  }
  return std::nullopt;
}

std::filesystem::path ResolveNoCase(const std::filesystem::path& folder, std::string_view name) {
  return FindNoCase(folder, name).value_or(folder / name);
}

CopyResult CopyInPieces(const std::filesystem::path& source,
                        const std::filesystem::path& destination, CopyProgress& progress) {
  const auto reader = platform::FileReader::Open(source);
  if (!reader) return CopyResult::SourceUnreadable;
  struct stat info {};
  // Owner write is added because files on a disc are often read-only: a source of 0444 is copied
  // as 0644. If the source cannot be queried, the copy gets 0600.
  const mode_t mode = ::stat(source.c_str(), &info) == 0
                          ? ((info.st_mode & kPermissionBits) | S_IWUSR)
                          : (S_IRUSR | S_IWUSR);
  PartFile part(destination, mode);
  if (!part.ok()) return CopyResult::DestinationUnwritable;

  const std::uint64_t size = reader->Size();
  std::vector<std::uint8_t> buffer(kPieceBytes);
  std::uint64_t offset = 0;
  // A file of 9 MiB makes two whole pieces here and leaves 1 MiB for the remainder. One of exactly
  // 8 MiB leaves an empty remainder, which still reports its step, so the number of steps agrees
  // with BarSteps.
  for (std::uint64_t piece = 0; piece < size / kPieceBytes; ++piece) {
    if (!ReadPiece(*reader, offset, buffer)) return CopyResult::ReadFailed;
    if (!part.Write(buffer)) return CopyResult::DestinationUnwritable;
    offset += kPieceBytes;
    progress.Step(piece % kRefreshEvery == 0);
    if (progress.AbortRequested()) return CopyResult::Aborted;
  }
  const std::span<std::uint8_t> rest(buffer.data(), static_cast<std::size_t>(size - offset));
  if (!ReadPiece(*reader, offset, rest)) return CopyResult::ReadFailed;
  if (!part.Write(rest) || !part.Commit()) return CopyResult::DestinationUnwritable;
  progress.Step(false);
  return CopyResult::Copied;
}

int DeleteNamed(const std::filesystem::path& folder, std::span<const std::string_view> names,
                const std::filesystem::path& keep) {
  std::error_code ec;
  // The matches are gathered first, so the folder is not changed while it is being iterated.
  std::vector<std::filesystem::path> doomed;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const std::string name = entry.path().filename().string();
    for (std::string_view listed : names) {
      if (EqualsIgnoringAsciiCase(name, listed)) {
        doomed.push_back(entry.path());
        break;
      }
    }
  }
  int deleted = 0;
  for (const auto& path : doomed) {
    // Compares the files themselves rather than their paths, so a different spelling of the path
    // to `keep` still protects it.
    if (!keep.empty() && std::filesystem::equivalent(path, keep, ec)) continue;
    if (std::filesystem::remove(path, ec)) ++deleted;
  }
  return deleted;
}

int DeleteRelative(const std::filesystem::path& folder, std::span<const std::string> relative) {
  int deleted = 0;
  std::error_code ec;
  for (const std::string& name : relative) {
    const std::filesystem::path rel(name);
    const auto sub = FindNoCase(folder, rel.parent_path().string());
    if (!sub) continue;
    const auto file = FindNoCase(*sub, rel.filename().string());
    if (file && std::filesystem::is_regular_file(*file, ec) && std::filesystem::remove(*file, ec)) {
      ++deleted;
    }
  }
  return deleted;
}

bool RemoveFolderIfEmpty(const std::filesystem::path& folder) {
  // rmdir itself refuses a folder that has entries, so no separate check is needed that another
  // program could overtake.
  return ::rmdir(folder.c_str()) == 0;
}

}  // namespace vrd::installer
