/*
 * Sets up and tears down the ImGui context with its SDL2 and renderer backends, and styles the
 * widgets of the current context.
 */
#include "platform/sdl/imgui_session.h"

#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>

namespace vrd::platform {

ImGuiSession::ImGuiSession(SDL_Window* window, SDL_Renderer* renderer, ImFontAtlas* fonts) {
  context_ = ImGui::CreateContext(fonts);
  ImGuiIO& io = ImGui::GetIO();
  // Nothing of the widgets' state should land in the working directory.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  platform_ok_ = ImGui_ImplSDL2_InitForSDLRenderer(window);
  // Tried only after the platform backend succeeded, so renderer_ok_ alone tells that both are up.
  renderer_ok_ = platform_ok_ && ImGui_ImplSDLRenderer_Init(renderer);
}

ImGuiSession::~ImGuiSession() {
  // Each flag guards its own shutdown, so a half-finished start undoes just what succeeded.
  if (renderer_ok_) ImGui_ImplSDLRenderer_Shutdown();
  if (platform_ok_) ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(context_);
}

void ApplyUiStyle() {
  ImGui::StyleColorsLight();
  ImGuiStyle& style = ImGui::GetStyle();
  style.WindowRounding = 0.0f;
  style.FrameRounding = 2.0f;
  style.PopupRounding = 0.0f;
  style.WindowBorderSize = 1.0f;
}

}  // namespace vrd::platform
