// vrdtool lint: reads every script of a game folder's scenario archives and
// reports what the engine would pass over in silence, as SCRIPT:LINE: lines.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>

namespace vrd::tool {

struct LintOptions {
  std::filesystem::path game_dir{};
  // The disc folder of the archives that may live on the disc; relative to
  // the game folder when relative. Default: the engine's own default setting.
  std::optional<std::filesystem::path> disc_dir{};
};

// 0 when nothing was found, 1 when something was (or the scenario archives
// cannot be read); the findings go to `out`, problems reading to `err`.
int RunLint(const LintOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vrd::tool
