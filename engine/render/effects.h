// The named effects of the data script "effect": a section ":NAME" of "F"
// (flash, fill, tint), "N" (negative) and "S" (window shake) lines, turned
// into a list of timed steps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace vrd::render {

enum EffectStepKind : int {
  kEffectMoveWindow = 1,  // value 1, value 2: the x and y offsets
  kEffectShowPicture = 2,
  kEffectFill = 3,  // value 1: the colour
  kEffectTint = 4,  // value 1: the colour, value 2: the weight towards it
  kEffectNegative = 5,
};

struct EffectStep {
  int kind = kEffectShowPicture;
  std::int32_t duration_ms = 0;
  std::int32_t value1 = 0;
  std::int32_t value2 = 0;

  bool operator==(const EffectStep&) const = default;
};

// The data script that holds the sections.
inline constexpr std::string_view kEffectScript = "effect";

// A section never yields more steps than this; the rest are left out.
inline constexpr std::size_t kMaxEffectSteps = 200;

// Colours of fill and tint steps: red << 16 | green << 8 | blue.
constexpr std::int32_t EffectColour(int red, int green, int blue) {
  return red << 16 | green << 8 | blue;
}

// Appends the steps of one line of a section; lines that begin with neither
// "F", "N" nor "S" add nothing.
void ParseEffectLine(std::string_view line, std::vector<EffectStep>& steps);

// The steps of the section ":NAME" (compared without regard to case) of a
// decoded data script; nullopt when no section has that name.
std::optional<std::vector<EffectStep>> EffectSection(std::span<const std::uint8_t> data,
                                                     std::string_view name);

}  // namespace vrd::render
