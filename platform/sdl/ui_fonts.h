// The interface font: the Japanese UI font with the glyphs the window's texts
// need, or ImGui's own font when there is none.
#pragma once

#include <imgui.h>

#include <memory>
#include <string_view>

namespace vrd::platform {

inline constexpr float kUiFontPixels = 16.0f;

struct UiFonts {
  std::unique_ptr<ImFontAtlas> atlas;
  bool japanese = false;
};

// The interface font atlas, rasterised and ready for upload. It needs no
// ImGui context, so it is built on a helper thread while SDL sets up the
// window and renderer.
UiFonts BuildUiFonts();
// The same with the glyphs of `extra_text` (UTF-8) as well, for programs whose
// texts bring kanji of their own.
UiFonts BuildUiFontsFor(std::string_view extra_text);

}  // namespace vrd::platform
