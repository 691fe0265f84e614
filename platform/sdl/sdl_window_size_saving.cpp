// The window's size, remembered between runs: noted on every resize of the
// plain window and written once the resizing has settled.
#include "platform/sdl/sdl_platform_impl.h"

namespace vrd::platform {
namespace {

// A drag of the window border sends a stream of size changes; the size is
// written once the stream has been quiet this long.
constexpr std::uint32_t kSizeSaveDelayMs = 500;

}  // namespace

void SdlPlatform::NoteWindowSize(int width, int height) {
  const Uint32 flags = SDL_GetWindowFlags(window_.get());
  // Only a size the player chose for the plain window is worth bringing back.
  const bool plain_window = screen_mode_ == ScreenMode::Window && !desktop_full_screen_ &&
                            (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) == 0;
  if (!plain_window || options_.window_state_file.empty()) return;
  size_to_save_ = WindowSize{width, height};
  size_changed_at_ = SDL_GetTicks();
}

void SdlPlatform::SaveWindowSizeIfDue(bool force) {
  if (!size_to_save_) return;
  if (!force && SDL_GetTicks() - size_changed_at_ < kSizeSaveDelayMs) return;
  // A failed write is not worth interrupting the game for; the next resize tries again.
  SaveWindowSize(options_.window_state_file, *size_to_save_);
  size_to_save_.reset();
}

}  // namespace vrd::platform
