// Finds a font file with Japanese glyphs for the window's own widgets (the
// button strip and message boxes), which show CP932 text converted to UTF-8.
#pragma once

#include <filesystem>
#include <optional>

namespace vrd::platform {

// The IPA Gothic font at its usual Debian places, else whatever fontconfig
// offers for Japanese (fonts::BestJapaneseFace); nullopt when neither yields a
// readable TrueType file.
std::optional<std::filesystem::path> FindJapaneseFontFile();

}  // namespace vrd::platform
