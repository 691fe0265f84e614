// Writing pictures as PNG files: screenshots and captured frames, the
// authoring tool's extracted pictures, the demo's generated art. The one
// encoder all of them use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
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

}  // namespace vrd::platform
