// The one window of the installer and of the removal program: the program's
// controls drawn with Dear ImGui, modal questions and a folder chooser.
// Questions and the chooser run their own frames until answered, as modal
// dialogs do, with the window's own controls drawn (and blocked) behind.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "installer/common/program_options.h"
#include "platform/sdl/program_window.h"

namespace vrd::installer {

class InstallerWindow : public Dialogs {
 public:
  // A window whose client area is width × height, centred; `texts` are every
  // text the program shows, so the font holds their glyphs. nullptr when no
  // window can be opened.
  static std::unique_ptr<InstallerWindow> Open(std::string_view title, int width, int height,
                                               std::string_view texts);
  ~InstallerWindow() override;

  // What every frame draws: the program's controls, in one full-window panel.
  void SetContents(std::function<void()> draw) { draw_ = std::move(draw); }

  // Handles the pending input (waiting up to `wait_ms` for some) and draws a
  // frame, then runs what the frame's controls deferred. Returns false once
  // the close box was clicked (then reset), and from a termination signal on.
  bool Frame(int wait_ms);

  // Runs `action` once the current frame is drawn: a control's handler may ask
  // a question, which draws frames of its own.
  void Defer(std::function<void()> action) { deferred_.push_back(std::move(action)); }

  platform::MessageResult Ask(std::string_view title, std::string_view text,
                              platform::MessageButtons buttons,
                              platform::MessageIcon icon) override;
  // The folder chooser, starting at `folder`; it can make new folders.
  bool ChooseFolder(std::filesystem::path& folder);

  // An RGB picture shown with DrawPicture; sizes fixed by the first call.
  void SetPicture(std::span<const std::uint8_t> rgb, int width, int height) {
    window_->SetPicture(rgb, width, height);
  }
  void DrawPicture(float x, float y) { window_->DrawPicture(x, y); }

  std::uint64_t NowMs() const { return window_->NowMs(); }

 private:
  explicit InstallerWindow(std::unique_ptr<platform::ProgramWindow> window)
      : window_(std::move(window)) {}
  void DrawContents();

  std::unique_ptr<platform::ProgramWindow> window_;
  std::function<void()> draw_;
  std::vector<std::function<void()>> deferred_;
};

}  // namespace vrd::installer
