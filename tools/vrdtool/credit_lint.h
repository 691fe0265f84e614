// Checks the credit scripts, which the engine reads with rules of their own:
// the scripts "roll " plays (a small command language of pictures, text
// blocks, music and waits), the scrolling list "sroll" and the ending credits
// "endroll".
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/archive/archive_set.h"
#include "tools/vrdtool/script_lint.h"

namespace vrd::tool {

std::vector<LintFinding> LintCreditScript(std::span<const std::uint8_t> script,
                                          const archive::ArchiveSet& archives);
std::vector<LintFinding> LintScrollingList(std::span<const std::uint8_t> script);
std::vector<LintFinding> LintEndingCredits(std::span<const std::uint8_t> script);

}  // namespace vrd::tool
