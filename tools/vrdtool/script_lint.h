// Checks one scenario script line by line for what the engine would pass over
// without a word: unknown commands, missing labels, scripts and resources,
// broken groups, invalid expressions and inline codes, story text below the
// last row shown, over-long lines.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/archive/archive_set.h"

namespace vrd::tool {

struct LintFinding {
  int line = 0;         // counted from 1
  std::string message;  // UTF-8
};

// What the checks look up outside the script itself.
struct LintWorld {
  const archive::ArchiveSet& archives;
  // The decoded bytes of a scenario script found by the engine's lookup
  // (override archive first), or nullopt when no scenario archive holds it.
  std::function<std::optional<std::vector<std::uint8_t>>(std::string_view name)> load_script;
  // Told the name of every credit script a "roll " line plays; may be empty.
  std::function<void(std::string_view name)> note_credit_script{};
};

// A name as UTF-8 in double quotes, for messages.
std::string Quoted(std::string_view cp932);
// What is missing, as a message, or nullopt when the archives hold it.
std::optional<std::string> MissingPicture(const archive::ArchiveSet& archives,
                                          std::string_view name);
std::optional<std::string> MissingMusic(const archive::ArchiveSet& archives, int track);

// `script` is a decoded script: lines each ended by a NUL.
std::vector<LintFinding> LintScript(std::span<const std::uint8_t> script, const LintWorld& world);

}  // namespace vrd::tool
