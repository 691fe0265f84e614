// Writing the generated pictures as PNG files (libpng's simplified API).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "demo/art/canvas.h"

namespace vrd::demo_art {

enum class PngChannels { kRgb, kRgba };

// Writes the canvas; returns an empty string on success, otherwise what went wrong.
std::string WritePng(const std::filesystem::path& path, const Canvas& canvas, PngChannels channels);

}  // namespace vrd::demo_art
