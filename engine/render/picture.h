// A 24-bit picture: blue, green, red per pixel, rows from the top.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace vrd::render {

// Rows are packed without padding, and Row relies on pixels holding stride() * height bytes, so
// change the size through Resize.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  std::size_t stride() const { return static_cast<std::size_t>(width) * 3; }
  void Resize(int new_width, int new_height) {
    width = new_width;
    height = new_height;
    // The old content is not kept: every pixel becomes black, and earlier Row pointers may dangle.
    pixels.assign(stride() * static_cast<std::size_t>(height), 0);
  }
  std::uint8_t* Row(int y) { return pixels.data() + stride() * static_cast<std::size_t>(y); }
  const std::uint8_t* Row(int y) const {
    return pixels.data() + stride() * static_cast<std::size_t>(y);
  }
  void Fill(std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
    for (std::size_t i = 0; i + 2 < pixels.size(); i += 3) {
      pixels[i] = blue;
      pixels[i + 1] = green;
      pixels[i + 2] = red;
    }
  }
  // The view borrows the pixels and must not outlive them or a Resize.
  platform::FrameView View() const { return {pixels.data(), width, height, stride()}; }
};

}  // namespace vrd::render
