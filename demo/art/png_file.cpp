#include "demo/art/png_file.h"

#include <vector>

#include "platform/file_io.h"
#include "platform/png_file.h"

namespace vrd::demo_art {

std::string WritePng(const std::filesystem::path& path, const Canvas& canvas,
                     PngChannels channels) {
  const bool with_alpha = channels == PngChannels::kRgba;
  const std::vector<std::uint8_t> bytes = with_alpha ? canvas.ToRgba8() : canvas.ToRgb8();
  const std::size_t row_stride = static_cast<std::size_t>(canvas.width()) * (with_alpha ? 4 : 3);
  // Fast compression: the build runs the generator every time the art changes, and these
  // files only feed the archive packer.
  const platform::EncodedPng png =
      platform::EncodePng({bytes.data(), canvas.width(), canvas.height(), row_stride,
                           with_alpha ? platform::PngLayout::Rgba : platform::PngLayout::Rgb},
                          platform::PngCompression::Fast);
  if (!png.ok()) return path.string() + ": " + png.error;
  if (const platform::FileStatus written = platform::WriteWholeFile(path, png.bytes); !written) {
    return path.string() + ": " + written.Message();
  }
  return {};
}

}  // namespace vrd::demo_art
