// A folder of files for the targets that read through real files, as the
// engine and vrdtool do: one fresh temporary folder per process (runs side by
// side never meet), removed when the process ends.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>

#include "platform/file_io.h"
#include "platform/problem_log.h"

namespace vrd::fuzzing {

inline const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "vrd-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    std::atexit([] {
      std::error_code error;
      std::filesystem::remove_all(ScratchFolder(), error);
    });
    return std::filesystem::path(pattern);
  }();
  return folder;
}

// Writes `bytes` as the file `name` of the scratch folder and returns its path.
inline std::filesystem::path WriteScratchFile(const std::string& name,
                                              std::span<const std::uint8_t> bytes) {
  const std::filesystem::path path = ScratchFolder() / name;
  if (!platform::WriteWholeFile(path, bytes)) std::abort();
  return path;
}

// Damaged data is what a fuzz target feeds in: the engine's reports of it stay
// out of standard error and the player's log, and are forgotten after each
// input so they do not pile up.
inline void QuietProblems() {
  platform::SetProblemLogPath({});
  platform::SetProblemsOnStandardError(false);
}

inline void ForgetProblems() {
  platform::ResetReportedProblems();
}

}  // namespace vrd::fuzzing
