// Writing pictures as PNG files (screenshots and captured frames, the
// authoring tool's extracted pictures, the demo's generated art: the one
// encoder all of them use) and reading them back (the tests' expected frames).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace vrd::platform {

// How the pixels to encode lie in memory, one byte per channel.
enum class PngLayout { Bgr, Rgb, Rgba };

struct PngPixels {
  const std::uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  std::size_t stride = 0;  // bytes from one row to the next
  PngLayout layout = PngLayout::Bgr;
};

// Fast trades file size for speed, for files that only feed another step.
enum class PngCompression { Default, Fast };

struct EncodedPng {
  std::vector<std::uint8_t> bytes;
  std::string error;  // empty on success: libpng's reason otherwise
  bool ok() const { return error.empty(); }
};

// An 8-bit RGB (RGBA for PngLayout::Rgba) PNG of the pixels.
EncodedPng EncodePng(const PngPixels& picture,
                     PngCompression compression = PngCompression::Default);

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
