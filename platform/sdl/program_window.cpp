/*
 * Runs an SDL window whose contents are ImGui widgets, plus an optional picture shown at its own
 * size. Open builds the chain from video subsystem to ImGui session and gives back null when one
 * of its checked steps fails. After that the caller calls Frame repeatedly: it takes in waiting
 * events, runs the caller's drawing between ImGui's NewFrame and Render, and presents the result.
 * SetPicture fills a texture that DrawPicture places from inside that drawing callback.
 */
#include "platform/sdl/program_window.h"

#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>

#include <string>

#include "platform/sdl/imgui_session.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/ui_fonts.h"

namespace vrd::platform {

// Owns what the window needs, declared in the order it is created. Members are destroyed in
// reverse, so after the destructor's body the font atlas goes first, then the renderer, the window
// and the video subsystem.
struct ProgramWindow::Parts {
  ~Parts() {
    // ImGui's renderer backend owns textures of this renderer: it goes first.
    imgui.reset();
    picture.reset();
  }

  std::unique_ptr<SdlSubsystem> video;
  WindowPtr window;
  RendererPtr renderer;
  std::unique_ptr<ImFontAtlas> fonts;
  std::unique_ptr<ImGuiSession> imgui;
  TexturePtr picture;
  int picture_width = 0;
  int picture_height = 0;
  bool japanese = false;
  bool close_clicked = false;
  bool quit = false;
};

ProgramWindow::ProgramWindow(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

ProgramWindow::~ProgramWindow() = default;

std::unique_ptr<ProgramWindow> ProgramWindow::Open(std::string_view title, Size size,
                                                   std::string_view texts) {
  // Each early return below destroys the partly filled Parts, which releases just what was created
  // so far.
  auto parts = std::make_unique<Parts>();
  parts->video = std::make_unique<SdlSubsystem>(SDL_INIT_VIDEO);
  if (!parts->video->ok()) return nullptr;
  const std::string title_text(title);
  parts->window.reset(SDL_CreateWindow(title_text.c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, size.width, size.height, 0));
  if (!parts->window) return nullptr;
  parts->renderer.reset(SDL_CreateRenderer(parts->window.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!parts->renderer) return nullptr;
  UiFonts fonts = BuildUiFontsFor(texts);
  parts->fonts = std::move(fonts.atlas);
  parts->japanese = fonts.japanese;
  parts->imgui = std::make_unique<ImGuiSession>(parts->window.get(), parts->renderer.get(),
                                                parts->fonts.get());
  if (!parts->imgui->ok()) return nullptr;
  ApplyUiStyle();
  return std::unique_ptr<ProgramWindow>(new ProgramWindow(std::move(parts)));
}

bool ProgramWindow::japanese() const {
  return parts_->japanese;
}

bool ProgramWindow::Frame(int wait_ms, const std::function<void()>& draw) {
  SDL_Event event;
  // A positive wait_ms sleeps until an event or the timeout, and a frame is drawn either way; zero
  // or less only polls.
  bool have = wait_ms > 0 ? SDL_WaitEventTimeout(&event, wait_ms) != 0 : SDL_PollEvent(&event) != 0;
  while (have) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    // A termination signal arrives as SDL_QUIT and holds until the program ends.
    if (event.type == SDL_QUIT) parts_->quit = true;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) {
      parts_->close_clicked = true;
    }
    have = SDL_PollEvent(&event) != 0;
  }
  ImGui_ImplSDLRenderer_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  if (draw) draw();
  ImGui::Render();
  // The light grey of a dialog's face behind the controls.
  constexpr Uint8 kFace = 240;
  SDL_SetRenderDrawColor(parts_->renderer.get(), kFace, kFace, kFace, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(parts_->renderer.get());
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
  SDL_RenderPresent(parts_->renderer.get());
  const bool closed = parts_->close_clicked || parts_->quit;
  // A close click is reported by one frame and then cleared; quit is not cleared, so later frames
  // keep returning false.
  parts_->close_clicked = false;
  return !closed;
}

ProgramWindow::Size ProgramWindow::ClientSize() const {
  Size size;
  SDL_GetWindowSize(parts_->window.get(), &size.width, &size.height);
  return size;
}

void ProgramWindow::Resize(Size size) {
  SDL_SetWindowSize(parts_->window.get(), size.width, size.height);
}

void ProgramWindow::SetPicture(std::span<const std::uint8_t> rgb, int width, int height) {
  // The first texture created fixes the size; a later picture of another size is not uploaded and
  // the old one stays.
  if (!parts_->picture) {
    parts_->picture.reset(SDL_CreateTexture(parts_->renderer.get(), SDL_PIXELFORMAT_RGB24,
                                            SDL_TEXTUREACCESS_STREAMING, width, height));
    parts_->picture_width = width;
    parts_->picture_height = height;
  }
  constexpr int kBytesPerPixel = 3;
  // A 100x50 picture needs 15000 bytes; with fewer, the upload would read past the end of rgb.
  // Extra bytes are ignored.
  if (parts_->picture && width == parts_->picture_width && height == parts_->picture_height &&
      rgb.size() >= static_cast<std::size_t>(width) * height * kBytesPerPixel) {
    SDL_UpdateTexture(parts_->picture.get(), nullptr, rgb.data(), width * kBytesPerPixel);
  }
}

void ProgramWindow::DrawPicture(float x, float y) {
  // Nothing is drawn until SetPicture has created the texture.
  if (!parts_->picture) return;
  ImGui::SetCursorPos(ImVec2(x, y));
  ImGui::Image(static_cast<ImTextureID>(parts_->picture.get()),
               ImVec2(static_cast<float>(parts_->picture_width),
                      static_cast<float>(parts_->picture_height)));
}

std::uint64_t ProgramWindow::NowMs() const {
  return SDL_GetTicks64();
}

}  // namespace vrd::platform
