// Searches over the running script's lines. A position is a line start when it
// is 0 or the byte before it is NUL. "Past the end" results equal the script size.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vrd::script {

struct ScriptState;

// The line of `buffer` that starts at `pos`, without its NUL.
std::string_view LineAt(std::span<const std::uint8_t> buffer, std::int32_t pos);

// Offset of the line after the one starting at `pos` (at most the buffer's size).
std::int32_t NextLine(std::span<const std::uint8_t> buffer, std::int32_t pos);

// First line at or after `start` whose first byte is `c`.
std::int32_t FindLineStart(std::span<const std::uint8_t> script, std::int32_t start, char c);

// First closing line "}:NAME" at or after `start`; NAME is compared without
// regard to ASCII case against the whole rest of the line, and is taken from
// `name` up to a "(" if it has one.
std::int32_t FindNamedEnd(std::span<const std::uint8_t> script, std::int32_t start,
                          std::string_view name);

// First line at or after `start` that begins "{:" followed by `name` (ASCII
// case ignored over the name's length).
std::int32_t FindNamedStart(std::span<const std::uint8_t> script, std::int32_t start,
                            std::string_view name);

// Offset of the line after the first label line ":NAME" (whole rest of the
// line, ASCII case ignored), searching from the start of the script.
std::optional<std::int32_t> FindLabel(std::span<const std::uint8_t> script, std::string_view name);

// When the label exists: the next fetch reads the line after it.
void JumpToLabel(ScriptState& state, std::string_view name);

// Next occurrence of `byte` after `start`, or `start` itself when there is none.
std::int32_t FindByte(std::span<const std::uint8_t> buffer, std::int32_t start, std::uint8_t byte);

}  // namespace vrd::script
