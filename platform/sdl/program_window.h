// The window of a small program beside the game (the installer, the removal
// program): Dear ImGui on a window of its own, with the interface font and one
// picture. The program draws its controls with ImGui inside Frame; the window
// system stays in here.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

namespace vrd::platform {

class ProgramWindow {
 public:
  struct Size {
    int width = 0;
    int height = 0;
  };

  // A window whose client area is width × height, centred; `texts` are every
  // text the program shows, so the font holds their glyphs. nullptr when no
  // window can be opened.
  static std::unique_ptr<ProgramWindow> Open(std::string_view title, Size size,
                                             std::string_view texts);
  ~ProgramWindow();
  ProgramWindow(const ProgramWindow&) = delete;
  ProgramWindow& operator=(const ProgramWindow&) = delete;

  // Whether the font holds Japanese glyphs (else captions are best in English).
  bool japanese() const;

  // Handles the pending input (waiting up to `wait_ms` for some), then draws
  // a frame with `draw` between ImGui's NewFrame and Render and shows it.
  // Returns false when the close box was clicked since the last frame, and
  // from a termination signal on.
  bool Frame(int wait_ms, const std::function<void()>& draw);

  Size ClientSize() const;
  void Resize(Size size);

  // An RGB picture drawn with DrawPicture; sizes fixed by the first call.
  void SetPicture(std::span<const std::uint8_t> rgb, int width, int height);
  // At (x, y) of the current ImGui window, as an item of it.
  void DrawPicture(float x, float y);

  // Milliseconds since the window system started.
  std::uint64_t NowMs() const;

 private:
  struct Parts;
  explicit ProgramWindow(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> parts_;
};

}  // namespace vrd::platform
