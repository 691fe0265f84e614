// The window's size and place, remembered between runs in the settings file:
// noted on every resize or move of the plain window and written once the
// change has settled.
#include <string>
#include <system_error>

#include "platform/sdl/sdl_platform_impl.h"
#include "platform/settings_store.h"

namespace vrd::platform {
namespace {

// A drag of the window border sends a stream of size changes; the size is
// written once the stream has been quiet this long.
constexpr std::uint32_t kSizeSaveDelayMs = 500;

constexpr std::string_view kWidthName = "WindowWidth";
constexpr std::string_view kHeightName = "WindowHeight";
constexpr std::string_view kLeftName = "Left";
constexpr std::string_view kTopName = "Top";
// No window could sensibly be smaller or larger; such a size is not taken.
constexpr int kSmallestSide = 64;
constexpr int kLargestSide = 16384;

bool Sensible(int side) {
  return side >= kSmallestSide && side <= kLargestSide;
}

}  // namespace

std::optional<WindowSize> SdlPlatform::RememberedWindowSize() {
  if (!options_.settings_file.empty()) {
    SettingsStore store(options_.settings_file);
    const WindowSize size{store.ReadInteger(kGameKey, kWidthName, 0),
                          store.ReadInteger(kGameKey, kHeightName, 0)};
    if (Sensible(size.width) && Sensible(size.height)) return size;
  }
  if (options_.window_state_file.empty()) return std::nullopt;
  const std::optional<WindowSize> old = LoadWindowSize(options_.window_state_file);
  if (old && !options_.settings_file.empty()) {
    SettingsStore store(options_.settings_file);
    if (store.WriteMany(kGameKey, {{std::string(kWidthName), std::to_string(old->width)},
                                   {std::string(kHeightName), std::to_string(old->height)}})) {
      std::error_code ignored;
      std::filesystem::remove(options_.window_state_file, ignored);
    }
  }
  return old;
}

void SdlPlatform::NoteWindowGeometry() {
  const Uint32 flags = SDL_GetWindowFlags(window_.get());
  // Only a size or place the player chose for the plain window is worth bringing back.
  const bool plain_window = screen_mode_ == ScreenMode::Window && !desktop_full_screen_ &&
                            (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) == 0;
  if (!plain_window) return;
  if (options_.settings_file.empty() && options_.window_state_file.empty()) return;
  geometry_to_save_ = GetWindowRect();
  size_changed_at_ = SDL_GetTicks();
}

void SdlPlatform::SaveWindowSizeIfDue(bool force) {
  if (!geometry_to_save_) return;
  if (!force && SDL_GetTicks() - size_changed_at_ < kSizeSaveDelayMs) return;
  // A failed write is not worth interrupting the game for; the next change tries again.
  const WindowRect& rect = *geometry_to_save_;
  if (!options_.settings_file.empty()) {
    SettingsStore(options_.settings_file)
        .WriteMany(kGameKey, {{std::string(kWidthName), std::to_string(rect.width)},
                              {std::string(kHeightName), std::to_string(rect.height)},
                              {std::string(kLeftName), std::to_string(rect.left)},
                              {std::string(kTopName), std::to_string(rect.top)}});
  } else {
    SaveWindowSize(options_.window_state_file, WindowSize{rect.width, rect.height});
  }
  geometry_to_save_.reset();
}

void SdlPlatform::SetScaling(const Scaling& scaling) {
  scaling_ = scaling;
  needs_redraw_ = true;
}

}  // namespace vrd::platform
