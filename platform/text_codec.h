// Conversion between the engine's Shift-JIS text (CP932) and UTF-8 for the
// user interface, file names and the settings file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vrd::platform {

// Strict conversions: nullopt when the input holds a sequence that the source
// encoding does not define or the target cannot represent.
std::optional<std::string> Cp932ToUtf8(std::string_view cp932);
std::optional<std::string> Utf8ToCp932(std::string_view utf8);

// Lossy conversions for display and reports: undefined input becomes U+FFFD
// (towards UTF-8) or '?' (towards CP932); nothing is dropped silently.
std::string Cp932ToUtf8Lossy(std::string_view cp932);
std::string Utf8ToCp932Lossy(std::string_view utf8);

// Length in bytes (1 or 2) of the CP932 character that starts with `lead`.
constexpr int Cp932CharLength(unsigned char lead) {
  return ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) ? 2 : 1;
}

}  // namespace vrd::platform
