// Conversion between the engine's Shift-JIS text (CP932) and UTF-8 for the
// user interface, file names and the settings file.
#pragma once

#include <filesystem>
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

// A file-system path from CP932 text: a folder from the settings, a name from
// a script. The file system takes UTF-8 names, so the text is converted; the
// Windows separator "\" the settings are written with becomes "/" (after the
// conversion, where a 0x5C trail byte of a double-byte character is already
// part of its character). A byte CP932 does not define becomes U+FFFD, so such
// a path names nothing rather than some other file.
std::filesystem::path PathFromCp932(std::string_view cp932);

// Length in bytes (1 or 2) of the CP932 character that starts with `lead`.
constexpr int Cp932CharLength(unsigned char lead) {
  return ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) ? 2 : 1;
}

}  // namespace vrd::platform
