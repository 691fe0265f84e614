/*
 * Searches a buffer of NUL-separated lines and answers with byte offsets. The line searches share
 * FirstLine, which tests line starts only and gives the buffer's size when nothing matches;
 * FindLabel turns that size into nullopt, and JumpToLabel moves the script only for a label that
 * was found.
 */
#include "engine/script/script_search.h"

#include <algorithm>

#include "engine/archive/ascii.h"
#include "engine/script/script_state.h"

namespace vrd::script {
namespace {

std::int32_t Size(std::span<const std::uint8_t> script) {
  return static_cast<std::int32_t>(script.size());
}

bool IsLineStart(std::span<const std::uint8_t> script, std::int32_t pos) {
  return pos == 0 || script[pos - 1] == 0;
}

// Calls `match` with each line that starts at or after `start`; the first line
// for which it returns true gives the result.
template <typename Match>
std::int32_t FirstLine(std::span<const std::uint8_t> script, std::int32_t start, Match&& match) {
  for (std::int32_t pos = std::max<std::int32_t>(start, 0); pos < Size(script); ++pos) {
    // A start inside a line skips the rest of that line: in "ab", NUL, "}", a search from 1 first
    // tests offset 3.
    if (!IsLineStart(script, pos)) continue;
    if (match(LineAt(script, pos))) return pos;
  }
  return Size(script);
}

}  // namespace

std::string_view LineAt(std::span<const std::uint8_t> buffer, std::int32_t pos) {
  if (pos < 0 || static_cast<std::size_t>(pos) >= buffer.size()) return {};
  const auto* begin = reinterpret_cast<const char*>(buffer.data()) + pos;
  const auto* end = reinterpret_cast<const char*>(buffer.data()) + buffer.size();
  const auto* nul = std::find(begin, end, '\0');
  return std::string_view(begin, static_cast<std::size_t>(nul - begin));
}

std::int32_t NextLine(std::span<const std::uint8_t> buffer, std::int32_t pos) {
  const std::size_t next =
      static_cast<std::size_t>(std::max(pos, 0)) + LineAt(buffer, pos).size() + 1;
  return static_cast<std::int32_t>(std::min(next, buffer.size()));
}

std::int32_t FindLineStart(std::span<const std::uint8_t> script, std::int32_t start, char c) {
  return FirstLine(script, start, [c](std::string_view line) {
    // An empty line has no first character, so it matches only a search for NUL.
    return !line.empty() ? line.front() == c : c == '\0';
  });
}

std::int32_t FindNamedEnd(std::span<const std::uint8_t> script, std::int32_t start,
                          std::string_view name) {
  // A condition after the name is cut off, so "menu(V001=1)" looks for "}:menu"; without "(" the
  // whole name is kept.
  name = name.substr(0, name.find('('));
  return FirstLine(script, start, [name](std::string_view line) {
    return line.size() >= 2 && line[0] == '}' && line[1] == ':' &&
           EqualsIgnoringAsciiCase(line.substr(2), name);
  });
}

std::int32_t FindNamedStart(std::span<const std::uint8_t> script, std::int32_t start,
                            std::string_view name) {
  return FirstLine(script, start, [name](std::string_view line) {
    // Only the beginning has to match, which lets the start line carry more text after the name.
    return line.size() >= 2 && line[0] == '{' && line[1] == ':' &&
           StartsWithIgnoringAsciiCase(line.substr(2), name);
  });
}

std::optional<std::int32_t> FindLabel(std::span<const std::uint8_t> script, std::string_view name) {
  const std::int32_t at = FirstLine(script, 0, [name](std::string_view line) {
    return !line.empty() && line[0] == ':' && EqualsIgnoringAsciiCase(line.substr(1), name);
  });
  if (at >= Size(script)) return std::nullopt;
  // The result is the line after the label, or the buffer's size when the label is the last line.
  return NextLine(script, at);
}

void JumpToLabel(ScriptState& state, std::string_view name) {
  if (auto target = FindLabel(state.Script(), name)) {
    state.script_pos = *target;
    state.need_line = 1;
  }
}

std::int32_t FindByte(std::span<const std::uint8_t> buffer, std::int32_t start, std::uint8_t byte) {
  // The search begins one past the start, so getting the start back means the byte was not found.
  for (std::int32_t pos = std::max<std::int32_t>(start + 1, 0); pos < Size(buffer); ++pos) {
    if (buffer[pos] == byte) return pos;
  }
  return start;
}

}  // namespace vrd::script
