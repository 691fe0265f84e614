// Writing pictures as PNG files (screenshots, captured frames).
#pragma once

#include <filesystem>

#include "platform/platform.h"

namespace vrd::platform {

// Writes the 24-bit BGR frame as an RGB PNG. False when the file cannot be written.
bool WritePng(const std::filesystem::path& path, const FrameView& frame);

}  // namespace vrd::platform
