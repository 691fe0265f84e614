// Scenario scripts as authors write them (UTF-8 text, any line ends) and as
// the scenario archives store them: CP932 lines, each ended by one NUL, every
// byte negated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/vrdtool/result.h"

namespace vrd::tool {

// The engine reads a script entry into a buffer of this size and each line
// into a 2048-byte buffer that also holds the line's NUL.
inline constexpr std::size_t kMaxScriptBytes = 262144;
inline constexpr std::size_t kMaxScriptLineBytes = 2047;

// UTF-8 text to stored script bytes. LF and CRLF end lines; a final line without
// a line end still gets its NUL; a leading byte-order mark is dropped. Refused,
// with `source` and the line number in the message: text that is not UTF-8,
// characters CP932 lacks, NUL or lone CR characters, over-long lines or scripts.
Result<std::vector<std::uint8_t>> EncodeScript(std::string_view utf8_text, std::string_view source);

// Stored script bytes to UTF-8 text with "\n" line ends. Refused when a line is
// not valid CP932.
Result<std::string> DecodeScript(std::span<const std::uint8_t> stored, std::string_view source);

}  // namespace vrd::tool
