// Dear ImGui on the SDL window: the context with its backends, and the look
// of the widgets.
#pragma once

#include <SDL.h>
#include <imgui.h>

namespace vrd::platform {

// The ImGui context with both backends attached; torn down in reverse order.
class ImGuiSession {
 public:
  // `fonts` (may be null: ImGui's own) must outlive the session.
  ImGuiSession(SDL_Window* window, SDL_Renderer* renderer, ImFontAtlas* fonts);
  ~ImGuiSession();
  ImGuiSession(const ImGuiSession&) = delete;
  ImGuiSession& operator=(const ImGuiSession&) = delete;
  bool ok() const { return renderer_ok_; }

 private:
  ImGuiContext* context_ = nullptr;
  bool platform_ok_ = false;
  bool renderer_ok_ = false;
};

// The light style with square windows, set once the session is up.
void ApplyUiStyle();

}  // namespace vrd::platform
