// Reading and writing files: the one way the engine, the tools and the
// platform's own state files reach the file system. Failures come back as
// results naming the step that failed and the system's reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vrd::platform {

// The step of a file operation that failed.
enum class FileStep { None, Open, Read, CreateTemporary, Write, Sync, Close, Rename, SyncFolder };

struct [[nodiscard]] FileStatus {
  FileStep failed = FileStep::None;
  int error = 0;  // errno of the failed step

  bool ok() const { return failed == FileStep::None; }
  explicit operator bool() const { return ok(); }
  // "cannot write: No space left on device"
  std::string Message() const;
};

// The whole file; nullopt when it cannot be opened or read (a folder cannot be
// read). `status`, when given, says why.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path,
                                                       FileStatus* status = nullptr);
std::optional<std::string> ReadTextFile(const std::filesystem::path& path);

// An open file read at given offsets; closed when it goes. Reads do not move a
// shared position, so the offsets callers keep are all the state there is.
class FileReader {
 public:
  // nullopt when the file cannot be opened or is not a regular file.
  static std::optional<FileReader> Open(const std::filesystem::path& path);
  ~FileReader();
  FileReader(FileReader&& other) noexcept;
  FileReader& operator=(FileReader&& other) noexcept;
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  // The size when the file was opened.
  std::uint64_t Size() const { return size_; }
  // Reads up to destination.size() bytes at `offset`; fewer only at the end of
  // the file or on a read error. Returns the count read.
  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> destination) const;

 private:
  FileReader(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

// Creates or truncates the file and writes `bytes`: for outputs that are
// written again from scratch when a run fails (dumps, screenshots, extracts).
FileStatus WriteWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
FileStatus WriteWholeFile(const std::filesystem::path& path, std::string_view text);

// A file written from the front as a run goes on (a trace of what it did).
// Each Append reaches the file at once, so what was written is there however
// the run ends. The file is closed when the writer goes.
class FileWriter {
 public:
  // Creates or truncates the file; nullopt when it cannot be opened, with
  // `status`, when given, saying why.
  static std::optional<FileWriter> Create(const std::filesystem::path& path,
                                          FileStatus* status = nullptr);
  ~FileWriter();
  FileWriter(FileWriter&& other) noexcept;
  FileWriter& operator=(FileWriter&& other) noexcept;
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // Writes `text` after what is already there. After a failure nothing more is
  // written and status() keeps the first failure.
  void Append(std::string_view text);
  // Closes the file; the first failure of any write or of the close.
  FileStatus Close();
  FileStatus status() const { return status_; }

 private:
  explicit FileWriter(int fd) : fd_(fd) {}
  int fd_ = -1;
  FileStatus status_;
};

// Permission bits of a file that ReplaceFile creates (an existing file keeps
// its own): the usual ones as the process's umask allows, or the owner's only.
enum class NewFileAccess { Shared, OwnerOnly };

// Replaces the file so that a crash or a failure leaves either the old
// contents or the new ones, never a mixture: the bytes go to a temporary file
// in the same folder, which is synced, renamed over `path`, and the folder is
// synced so the rename lasts too. On failure before the rename the old file is
// untouched and the temporary file is gone; a failure of the final folder sync
// (SyncFolder) means the new contents are in place but may not survive a crash.
FileStatus ReplaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                       NewFileAccess access = NewFileAccess::Shared);
FileStatus ReplaceFile(const std::filesystem::path& path, std::string_view text,
                       NewFileAccess access = NewFileAccess::Shared);

bool IsRegularFile(const std::filesystem::path& path);
bool IsFolder(const std::filesystem::path& path);
// Creates the folder and its parents; true when the folder exists afterwards.
bool CreateFolders(const std::filesystem::path& folder);

}  // namespace vrd::platform
