#include "engine/picture/jpeg_decoder.h"

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE
#include <new>

#include <jpeglib.h>

namespace vrd::archive {
namespace {

// libjpeg reports fatal errors by calling error_exit, which must not return;
// we jump back to the decode call instead of letting libjpeg end the program.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

[[noreturn]] void JumpBack(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Warnings about damaged data are not the player's business (nothing in the
// data is reported); libjpeg would print them on stderr.
void Silence(j_common_ptr) {}

// Owns libjpeg's state. The struct starts zeroed, so destroying it is safe
// whether or not jpeg_create_decompress ran or finished.
class Decompressor {
 public:
  Decompressor() {
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = JumpBack;
    errors.base.output_message = Silence;
  }
  ~Decompressor() { jpeg_destroy_decompress(&info); }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;

  jpeg_decompress_struct info{};
  ErrorManager errors{};
};

bool HasSupportedColours(const jpeg_decompress_struct& info) {
  return info.jpeg_color_space == JCS_YCbCr || info.jpeg_color_space == JCS_RGB ||
         info.jpeg_color_space == JCS_GRAYSCALE;
}

}  // namespace

std::optional<render::Picture> DecodeJpeg(std::span<const std::uint8_t> data,
                                          std::size_t max_pixels) {
  // Everything with a destructor exists before setjmp, so a jump back skips
  // no destructor; after a jump only `return` runs.
  Decompressor decompressor;
  render::Picture picture;
  jpeg_decompress_struct& info = decompressor.info;
  if (setjmp(decompressor.errors.jump) != 0) return std::nullopt;
  try {
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return std::nullopt;
    if (!HasSupportedColours(info)) return std::nullopt;
    if (static_cast<std::size_t>(info.image_width) * info.image_height > max_pixels) {
      return std::nullopt;
    }
    info.out_color_space = JCS_EXT_BGR;  // libjpeg-turbo writes our pixel order directly
    jpeg_start_decompress(&info);
    picture.Resize(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    while (info.output_scanline < info.output_height) {
      JSAMPROW row = picture.Row(static_cast<int>(info.output_scanline));
      jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  return picture;
}

}  // namespace vrd::archive
