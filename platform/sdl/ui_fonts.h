// The interface font: the Japanese UI font with the glyphs the window's texts
// need, or ImGui's own font when there is none.
#pragma once

#include <imgui.h>

#include <memory>
#include <string_view>
#include <vector>

namespace vrd::platform {

inline constexpr float kUiFontPixels = 16.0f;

struct UiFonts {
  std::unique_ptr<ImFontAtlas> atlas;
  bool japanese = false;
  // The Japanese font's glyphs, as ranges the atlas reads whenever it is built.
  std::unique_ptr<ImVector<ImWchar>> ranges = std::make_unique<ImVector<ImWchar>>();
  std::vector<ImWchar> extra;  // added by AddUiGlyphs
};

// The interface font atlas, rasterised and ready for upload. It needs no
// ImGui context, so it is built on a helper thread while SDL sets up the
// window and renderer.
UiFonts BuildUiFonts();
// The same with the glyphs of `extra_text` (UTF-8) as well, for programs whose
// texts bring kanji of their own.
UiFonts BuildUiFontsFor(std::string_view extra_text);

// Adds the glyphs that `utf8` needs and the Japanese font lacks, building the
// atlas again, which makes its texture and fonts stale (call it outside an
// ImGui frame). The window's own texts come with their glyphs; the game's, in
// dialogs and message boxes, may bring any kanji. False when nothing new was
// asked for.
bool AddUiGlyphs(UiFonts& fonts, std::string_view utf8);

}  // namespace vrd::platform
