// Whole-file reads and writes with messages that name the file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "tools/vrdtool/result.h"

namespace vrd::tool {

Result<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path);

Status WriteWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace vrd::tool
