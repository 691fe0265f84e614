// Presentation: the engine's frame and the widgets onto the canvas, the canvas
// scaled onto the window.
#include "platform/sdl/sdl_platform_impl.h"

#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <cfloat>
#include <cstring>

namespace vrd::platform {

// Copies the engine's picture into `play_pixels_`, uploads that and draws a frame. A larger
// picture is cropped at the right and bottom; null pixels leave the last picture standing and draw
// nothing.
void SdlPlatform::Present(const FrameView& frame) {
  if (frame.pixels == nullptr) return;
  const int rows = std::min(frame.height, kPlayAreaHeight);
  const std::size_t row_bytes = static_cast<std::size_t>(std::min(frame.width, kPlayAreaWidth)) * 3;
  // A 640x480 picture gives 480 rows of 1920 bytes, short of 600 and 2400; without the clearing,
  // the previous picture would still show to the right of it and below.
  if (rows < kPlayAreaHeight || row_bytes < static_cast<std::size_t>(kPlayAreaStride)) {
    std::fill(play_pixels_.begin(), play_pixels_.end(), 0);
  }
  for (int row = 0; row < rows; ++row) {
    // Row by row, because the frame's stride may differ from the 2400 bytes kept here.
    std::memcpy(play_pixels_.data() + static_cast<std::size_t>(row) * kPlayAreaStride,
                frame.pixels + frame.stride * static_cast<std::size_t>(row), row_bytes);
  }
  SDL_UpdateTexture(play_texture_.get(), nullptr, play_pixels_.data(), kPlayAreaStride);
  RenderFrame();
}

void SdlPlatform::RenderFrame() {
  // A widget callback never re-enters here, but a sink handler could reach
  // Present while a frame is being built; ImGui cannot nest frames.
  if (rendering_ || (x11_ && x11_->WindowGone())) return;
  // Also makes `AddGlyphsFor` hold back. Nothing below may return before the flag is cleared at
  // the end, or no frame would be drawn again.
  rendering_ = true;
  SDL_Renderer* renderer = renderer_.get();
  CanvasLayout output_layout = WindowLayout();
  const int canvas_height = CanvasHeight(output_layout);

  SDL_SetRenderTarget(renderer, canvas_.get());
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  const SDL_Rect play_rect{0, PlayAreaTop(output_layout), kPlayAreaWidth, kPlayAreaHeight};
  SDL_RenderCopy(renderer, play_texture_.get(), nullptr, &play_rect);
  // Must come while the canvas is still the render target, so the widgets are scaled along with
  // the picture.
  DrawWidgets();

  SDL_SetRenderTarget(renderer, nullptr);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  // The copy is placed by the renderer's output size, which can differ from the window's size.
  SDL_GetRendererOutputSize(renderer, &output_layout.window_width, &output_layout.window_height);
  const CanvasPlacement placement = PlaceCanvas(output_layout);
  // With the strip shown, 1600x1248 is exactly twice 800x624 and stays sharp; 1200x936 is one and
  // a half times, so there `scaling_.smooth` decides.
  const bool whole_factor = placement.width % kPlayAreaWidth == 0 &&
                            placement.height % canvas_height == 0 &&
                            placement.width / kPlayAreaWidth == placement.height / canvas_height;
  const bool sharp = whole_factor || !scaling_.smooth;
  SDL_SetTextureScaleMode(canvas_.get(), sharp ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  // The texture always has room for the strip; when the canvas is only 600 rows high, the unused
  // rows at the bottom are left out.
  const SDL_Rect source{0, 0, kPlayAreaWidth, canvas_height};
  const SDL_Rect target{placement.x, placement.y, placement.width, placement.height};
  SDL_RenderCopy(renderer, canvas_.get(), &source, &target);
  SDL_RenderPresent(renderer);

  needs_redraw_ = false;
  if (ui_frames_pending_ > 0) --ui_frames_pending_;
  last_frame_at_ = SDL_GetTicks();
  rendering_ = false;
}

void SdlPlatform::DrawWidgets() {
  ImGuiIO& io = ImGui::GetIO();
  // Settled before the SDL2 backend's new frame, which looks at this flag when it reads the
  // controllers.
  if (GamepadNavigation()) {
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableGamepad;
  } else {
    io.ConfigFlags &= ~ImGuiConfigFlags_NavEnableGamepad;
  }
  ImGui_ImplSDLRenderer_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // The widgets live on the logical canvas, not on the window: give ImGui the
  // canvas size and the pointer mapped back through the letterbox.
  const CanvasLayout layout = WindowLayout();
  const int canvas_height = CanvasHeight(layout);
  io.DisplaySize = ImVec2(static_cast<float>(kPlayAreaWidth), static_cast<float>(canvas_height));
  io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
  // The pointer as the events told it, not as the backend polls it: the strip
  // then reacts to exactly the clicks that were kept from the play area.
  io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
  if (pointer_) {
    const PlayAreaPoint point = WindowToPlayArea(layout, pointer_->x, pointer_->y);
    // Play-area rows count from below the strip: with a 24-pixel strip above, row -10 becomes
    // canvas row 14.
    io.MousePos =
        ImVec2(static_cast<float>(point.x), static_cast<float>(point.y + PlayAreaTop(layout)));
  }
  // ImGui asserts that the time step is positive once its first frame is past.
  if (io.DeltaTime <= 0.0f) io.DeltaTime = 1.0f / 1000.0f;
  ImGui::NewFrame();
  if (strip_visible_) DrawStrip();
  DrawModals(0);
  ImGui::Render();
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

// The font texture is rebuilt only when the atlas gained glyphs. A call during a frame adds
// nothing, since that frame is still using the atlas.
void SdlPlatform::AddGlyphsFor(std::string_view utf8) {
  if (rendering_ || !AddUiGlyphs(ui_fonts_, utf8)) return;
  ImGui_ImplSDLRenderer_DestroyFontsTexture();
  ImGui_ImplSDLRenderer_CreateFontsTexture();
}

// Reads the canvas before scaling, so the result has the logical size whatever the window's, and
// includes widgets lying over the play area. Empty when the read fails.
std::vector<std::uint8_t> SdlPlatform::ReadBackPlayArea() {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kPlayAreaStride) * kPlayAreaHeight);
  const SDL_Rect play_rect{0, PlayAreaTop(WindowLayout()), kPlayAreaWidth, kPlayAreaHeight};
  SDL_SetRenderTarget(renderer_.get(), canvas_.get());
  const int result = SDL_RenderReadPixels(renderer_.get(), &play_rect, SDL_PIXELFORMAT_BGR24,
                                          pixels.data(), kPlayAreaStride);
  SDL_SetRenderTarget(renderer_.get(), nullptr);
  if (result != 0) pixels.clear();
  return pixels;
}

// Rows are packed without padding. An empty result means failure, even though `width` and `height`
// may already have been filled in.
std::vector<std::uint8_t> SdlPlatform::ReadBackWindow(int& width, int& height) {
  SDL_SetRenderTarget(renderer_.get(), nullptr);
  if (SDL_GetRendererOutputSize(renderer_.get(), &width, &height) != 0) return {};
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 3);
  if (SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_BGR24, pixels.data(),
                           width * 3) != 0) {
    pixels.clear();
  }
  return pixels;
}

}  // namespace vrd::platform
