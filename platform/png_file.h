// Writing pictures as PNG files (screenshots, captured frames) and reading them
// back (the tests' expected frames).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/platform.h"

namespace vrd::platform {

// Writes the 24-bit BGR frame as an RGB PNG. False when the file cannot be written.
bool WritePng(const std::filesystem::path& path, const FrameView& frame);

// A picture read from a PNG file: 24-bit BGR, rows from the top without padding.
struct PngPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  FrameView View() const {
    return {pixels.data(), width, height, static_cast<std::size_t>(width) * 3};
  }
};

// Reads an 8-bit PNG without alpha (RGB, grey or palette) as BGR, the pixels
// exactly as stored. Nothing when the file is missing, unreadable, has alpha or
// 16-bit samples: those could only be read by rounding or composing.
std::optional<PngPicture> ReadPng(const std::filesystem::path& path);

}  // namespace vrd::platform
