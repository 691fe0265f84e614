// PNG files as authors edit pictures, through libpng's simplified API.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/render/picture.h"
#include "tools/vrdtool/result.h"

namespace vrd::tool {

struct PngImage {
  render::Picture colour;
  std::vector<std::uint8_t> alpha;  // one byte per pixel; empty for PNGs without alpha
};

// 8-bit RGB or RGBA; palette and grey PNGs (with or without transparency) come
// out expanded the same way. 16-bit PNGs are refused rather than rounded.
// `label` names the file in messages.
Result<PngImage> ReadPng(std::span<const std::uint8_t> contents, std::string_view label);

// An 8-bit RGB PNG of the picture.
Result<std::vector<std::uint8_t>> WritePng(const render::Picture& picture, std::string_view label);

}  // namespace vrd::tool
