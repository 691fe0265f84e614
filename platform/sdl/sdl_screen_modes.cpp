// The window's rectangle and the screen modes: the engine's full screen and
// borderless modes, and the desktop full screen that Alt+Enter and F11 toggle.
#include "platform/sdl/sdl_platform_impl.h"

#include <algorithm>

namespace vrd::platform {

void SdlPlatform::ToggleDesktopFullScreen() {
  // In the engine's own screen modes the engine owns the window's shape.
  if (screen_mode_ != ScreenMode::Window) return;
  if (desktop_full_screen_) {
    UncoverDisplay();
    desktop_full_screen_ = false;
  } else {
    windowed_rect_ = GetWindowRect();
    desktop_full_screen_ = CoverDisplay();
  }
  needs_redraw_ = true;
}

bool SdlPlatform::WindowManagerMissing() const {
  return assume_no_window_manager_ || (x11_ && !x11_->WindowManagerPresent());
}

bool SdlPlatform::CoverDisplay() {
  if (!WindowManagerMissing()) {
    return SDL_SetWindowFullscreen(window_.get(), SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
  }
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_.get())), &bounds) != 0) {
    return false;
  }
  SDL_SetWindowBordered(window_.get(), SDL_FALSE);
  SDL_SetWindowPosition(window_.get(), bounds.x, bounds.y);
  SDL_SetWindowSize(window_.get(), bounds.w, bounds.h);
  covered_by_hand_ = true;
  return true;
}

void SdlPlatform::UncoverDisplay() {
  if (!covered_by_hand_) {
    SDL_SetWindowFullscreen(window_.get(), 0);
    return;
  }
  covered_by_hand_ = false;
  SDL_SetWindowBordered(window_.get(), SDL_TRUE);
  ApplyClientRect(windowed_rect_);
}

WindowRect SdlPlatform::GetWindowRect() {
  // The client area, without the frame: SDL learns the frame's size only after
  // the window manager has decorated the window, and a rectangle saved with a
  // frame and restored before it is known would creep across the screen run by run.
  WindowRect rect;
  SDL_GetWindowPosition(window_.get(), &rect.left, &rect.top);
  SDL_GetWindowSize(window_.get(), &rect.width, &rect.height);
  return rect;
}

void SdlPlatform::ApplyClientRect(const WindowRect& rect) {
  if (rect.width > 0 && rect.height > 0) SDL_SetWindowSize(window_.get(), rect.width, rect.height);
  SDL_SetWindowPosition(window_.get(), rect.left, rect.top);
  needs_redraw_ = true;
}

void SdlPlatform::SetWindowRect(const WindowRect& rect) {
  if (screen_mode_ != ScreenMode::Window) {
    // Takes effect when the screen mode is left.
    windowed_rect_ = rect;
    return;
  }
  ApplyClientRect(rect);
}

ScreenSize SdlPlatform::GetScreenSize() {
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_.get()));
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(display, &mode) != 0) return {};
  return ScreenSize{mode.w, mode.h};
}

bool SdlPlatform::EnterScreenMode(ScreenMode mode) {
  if (mode == ScreenMode::Window) {
    LeaveScreenMode();
    return true;
  }
  if (screen_mode_ == ScreenMode::Window) {
    if (desktop_full_screen_) {
      UncoverDisplay();
      desktop_full_screen_ = false;
    }
    windowed_rect_ = GetWindowRect();
  }
  if (mode == ScreenMode::Borderless) {
    if (screen_mode_ == ScreenMode::FullScreen) UncoverDisplay();
    SDL_SetWindowBordered(window_.get(), SDL_FALSE);
    SDL_SetWindowPosition(window_.get(), 0, 0);
    SDL_SetWindowSize(window_.get(), kPlayAreaWidth, kPlayAreaHeight);
  } else {
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_.get()));
    SDL_DisplayMode wanted{};
    wanted.w = kPlayAreaWidth;
    wanted.h = kPlayAreaHeight;
    SDL_DisplayMode closest{};
    const bool exact_mode = SDL_GetClosestDisplayMode(display, &wanted, &closest) != nullptr &&
                            closest.w == kPlayAreaWidth && closest.h == kPlayAreaHeight;
    // A display mode is switched through the window manager as well.
    bool switched = exact_mode && !WindowManagerMissing() &&
                    SDL_SetWindowDisplayMode(window_.get(), &closest) == 0 &&
                    SDL_SetWindowFullscreen(window_.get(), SDL_WINDOW_FULLSCREEN) == 0;
    // Without an 800x600 mode the desktop is kept and the play area scaled up.
    if (!switched) switched = CoverDisplay();
    if (!switched) {
      if (screen_mode_ == ScreenMode::Window) ApplyClientRect(windowed_rect_);
      return false;
    }
  }
  screen_mode_ = mode;
  strip_visible_ = false;
  needs_redraw_ = true;
  return true;
}

void SdlPlatform::LeaveScreenMode() {
  const bool restore = screen_mode_ != ScreenMode::Window;
  if (restore || desktop_full_screen_) UncoverDisplay();
  if (restore) {
    SDL_SetWindowBordered(window_.get(), SDL_TRUE);
    ApplyClientRect(windowed_rect_);
  }
  screen_mode_ = ScreenMode::Window;
  desktop_full_screen_ = false;
  strip_visible_ = true;
  needs_redraw_ = true;
}

}  // namespace vrd::platform
