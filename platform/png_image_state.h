// libpng's simplified API keeps its state in a png_image between calls; this
// owns one so every path releases it. For the PNG encoder here and the
// authoring tool's PNG reader; the engine never sees libpng.
#pragma once

#include <png.h>

namespace vrd::platform {

class PngImageState {
 public:
  PngImageState() { image.version = PNG_IMAGE_VERSION; }
  // A no-op on a finished or failed image.
  ~PngImageState() { png_image_free(&image); }
  PngImageState(const PngImageState&) = delete;
  PngImageState& operator=(const PngImageState&) = delete;

  png_image image{};
};

}  // namespace vrd::platform
