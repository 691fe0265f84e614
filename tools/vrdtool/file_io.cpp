/*
 * Wraps the platform's whole-file calls and turns their status into an error that starts with the
 * path, telling a failure to open or create the file from a failure in a later step.
 */
#include "tools/vrdtool/file_io.h"

#include <cerrno>

#include "platform/file_io.h"

namespace vrd::tool {

Result<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path) {
  platform::FileStatus status;
  auto bytes = platform::ReadWholeFile(path, &status);
  if (bytes) return std::move(*bytes);
  // Tested before the failed step, so that a directory gets its own message whichever step noticed
  // it.
  if (status.error == EISDIR) return Error{path.string() + ": is a directory"};
  return Error{path.string() + (status.failed == platform::FileStep::Open
                                    ? ": cannot open the file"
                                    : ": cannot read the file")};
}

Status WriteWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  const platform::FileStatus written = platform::WriteWholeFile(path, bytes);
  if (written.failed == platform::FileStep::Open) {
    return Error{path.string() + ": cannot create the file"};
  }
  if (!written) return Error{path.string() + ": cannot write the file"};
  return Ok();
}

}  // namespace vrd::tool
