#include "platform/sdl/ui_fonts.h"

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/sdl/japanese_font.h"
#include "platform/sdl/ui_kanji.h"

namespace vrd::platform {
namespace {

// Loads the Japanese UI font into `atlas`; false leaves it without a font.
bool LoadJapaneseFont(ImFontAtlas& atlas, std::string_view extra_text) {
  const std::optional<std::filesystem::path> path = FindJapaneseFontFile();
  if (!path) return false;
  std::ifstream in(*path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size <= 0) return false;
  in.seekg(0);
  // The atlas takes ownership and frees with ImGui's allocator.
  void* data = ImGui::MemAlloc(static_cast<std::size_t>(size));
  if (!in.read(static_cast<char*>(data), size)) {
    ImGui::MemFree(data);
    return false;
  }
  ImFontConfig config;
  // Oversampling would triple an atlas that already holds thousands of kanji;
  // at 16 px snapped to the pixel grid the difference does not show.
  config.OversampleH = 1;
  config.OversampleV = 1;
  config.PixelSnapH = true;
  // Whole ranges for the scripts, single glyphs for the kanji (ui_kanji.h).
  const ImVector<ImWchar> ranges = [extra_text] {
    static const ImWchar kScripts[] = {
        0x0020, 0x00FF,  // ASCII and Latin-1
        0x2000, 0x206F,  // punctuation
        0x3000, 0x30FF,  // CJK punctuation, hiragana, katakana
        0x31F0, 0x31FF,  // katakana extensions
        0xFF00, 0xFFEF,  // full-width and half-width forms
        0,
    };
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(kScripts);
    builder.AddText(kUiKanji);
    // An empty view may hold no pointer, which AddText would read as "up to the NUL".
    if (!extra_text.empty())
      builder.AddText(extra_text.data(), extra_text.data() + extra_text.size());
    ImVector<ImWchar> built;
    builder.BuildRanges(&built);
    return built;
  }();
  ImFont* font =
      atlas.AddFontFromMemoryTTF(data, static_cast<int>(size), kUiFontPixels, &config, ranges.Data);
  // The atlas reads the ranges when it is built, which happens below.
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
  return font != nullptr;
}

}  // namespace

UiFonts BuildUiFonts() {
  return BuildUiFontsFor({});
}

UiFonts BuildUiFontsFor(std::string_view extra_text) {
  UiFonts fonts;
  fonts.atlas = std::make_unique<ImFontAtlas>();
  fonts.japanese = LoadJapaneseFont(*fonts.atlas, extra_text);
  if (!fonts.japanese) fonts.atlas->AddFontDefault();
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  fonts.atlas->GetTexDataAsRGBA32(&pixels, &width, &height);
  return fonts;
}

}  // namespace vrd::platform
