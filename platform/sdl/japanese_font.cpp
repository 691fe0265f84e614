#include "platform/sdl/japanese_font.h"

#include <string>

#include "platform/file_io.h"
#include "platform/fonts/font_lookup.h"

namespace vrd::platform {
namespace {

std::optional<std::filesystem::path> AskFontconfig() {
  const std::optional<fonts::FontFile> face = fonts::BestJapaneseFace();
  if (!face) return std::nullopt;
  // ImGui's rasteriser reads TrueType outlines only; fontconfig may well offer
  // a bitmap or CFF font when no IPA font is installed.
  const std::string extension = face->path.extension().string();
  if (extension != ".ttf" && extension != ".ttc" && extension != ".TTF") return std::nullopt;
  if (!IsRegularFile(face->path)) return std::nullopt;
  return face->path;
}

}  // namespace

std::optional<std::filesystem::path> FindJapaneseFontFile() {
  static const char* const kKnownPaths[] = {
      "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
      "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
      "/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf",
  };
  for (const char* known : kKnownPaths) {
    if (IsRegularFile(known)) return std::filesystem::path(known);
  }
  return AskFontconfig();
}

}  // namespace vrd::platform
