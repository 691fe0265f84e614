#include "platform/sdl/ui_fonts.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/sdl/japanese_font.h"
#include "platform/sdl/ui_kanji.h"

namespace vrd::platform {
namespace {

// Loads the Japanese UI font into `fonts.atlas` with the glyphs of the
// scripts, the window's kanji and `fonts.extra`; false leaves it without a font.
bool LoadJapaneseFont(UiFonts& fonts) {
  ImFontAtlas& atlas = *fonts.atlas;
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
  for (const ImWchar glyph : fonts.extra) builder.AddChar(glyph);
  fonts.ranges->clear();
  builder.BuildRanges(fonts.ranges.get());
  ImFont* font = atlas.AddFontFromMemoryTTF(data, static_cast<int>(size), kUiFontPixels, &config,
                                            fonts.ranges->Data);
  return font != nullptr;
}

// The characters of `utf8` past ASCII, each once, in code order.
std::vector<ImWchar> GlyphsBeyondAscii(std::string_view utf8) {
  std::vector<ImWchar> glyphs;
  // An empty view may hold no pointer, which AddText would read as "up to the NUL".
  if (utf8.empty()) return glyphs;
  ImFontGlyphRangesBuilder wanted;
  wanted.AddText(utf8.data(), utf8.data() + utf8.size());
  constexpr unsigned kFirstBeyondAscii = 0x80;
  constexpr unsigned kLastOfTheBasicPlane = 0xFFFF;
  for (unsigned code = kFirstBeyondAscii; code <= kLastOfTheBasicPlane; ++code) {
    if (wanted.GetBit(code)) glyphs.push_back(static_cast<ImWchar>(code));
  }
  return glyphs;
}

}  // namespace

UiFonts BuildUiFonts() {
  return BuildUiFontsFor({});
}

UiFonts BuildUiFontsFor(std::string_view extra_text) {
  UiFonts fonts;
  fonts.atlas = std::make_unique<ImFontAtlas>();
  fonts.extra = GlyphsBeyondAscii(extra_text);
  fonts.japanese = LoadJapaneseFont(fonts);
  if (!fonts.japanese) fonts.atlas->AddFontDefault();
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  fonts.atlas->GetTexDataAsRGBA32(&pixels, &width, &height);
  return fonts;
}

bool AddUiGlyphs(UiFonts& fonts, std::string_view utf8) {
  if (!fonts.japanese || fonts.atlas->Fonts.empty()) return false;
  const ImFont& font = *fonts.atlas->Fonts[0];
  bool added = false;
  for (const ImWchar glyph : GlyphsBeyondAscii(utf8)) {
    if (font.FindGlyphNoFallback(glyph) != nullptr) continue;
    // Asked for before and still missing: the font file does not have it.
    if (std::find(fonts.extra.begin(), fonts.extra.end(), glyph) != fonts.extra.end()) continue;
    fonts.extra.push_back(glyph);
    added = true;
  }
  if (!added) return false;
  fonts.atlas->Clear();
  fonts.japanese = LoadJapaneseFont(fonts);
  if (!fonts.japanese) fonts.atlas->AddFontDefault();
  return fonts.atlas->Build();
}

}  // namespace vrd::platform
