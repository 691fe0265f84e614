/*
 * Converts between a screen picture and the packed thumbnail bytes of a saved game, averaging
 * blocks on the way in and copying bytes unchanged on the way out.
 */
#include "engine/persist/thumbnail.h"

#include <algorithm>

#include "engine/persist/slot_layout.h"

namespace vrd::persist {

void ShrinkToThumbnail(const render::Picture& picture, std::span<std::uint8_t> thumbnail) {
  // Cleared before the size check, so the early return leaves zeros.
  std::fill(thumbnail.begin(), thumbnail.end(), 0);
  // Steps are whole pixels: a 1000 x 600 picture gives 6 x 5, so columns 960 to 999 are not
  // sampled.
  const int step_x = picture.width / kThumbnailWidth;
  const int step_y = picture.height / kThumbnailHeight;
  if (step_x == 0 || step_y == 0 || thumbnail.size() < kThumbnailSize) return;
  const int count = step_x * step_y;
  std::uint8_t* out = thumbnail.data();
  for (int ty = 0; ty < kThumbnailHeight; ++ty) {
    for (int tx = 0; tx < kThumbnailWidth; ++tx) {
      int sums[3] = {0, 0, 0};
      for (int y = 0; y < step_y; ++y) {
        const std::uint8_t* row =
            picture.Row(ty * step_y + y) + static_cast<std::size_t>(tx * step_x) * 3;
        for (int x = 0; x < step_x * 3; x += 3) {
          sums[0] += row[x];
          sums[1] += row[x + 1];
          sums[2] += row[x + 2];
        }
      }
      for (int c = 0; c < 3; ++c) *out++ = static_cast<std::uint8_t>(sums[c] / count);
    }
  }
}

render::Picture ThumbnailPicture(std::span<const std::uint8_t> thumbnail) {
  render::Picture picture;
  picture.Resize(kThumbnailWidth, kThumbnailHeight);
  // The smaller of the two sizes bounds the copy, so neither a short nor a long span overruns.
  std::copy_n(thumbnail.begin(), std::min(thumbnail.size(), picture.pixels.size()),
              picture.pixels.begin());
  return picture;
}

}  // namespace vrd::persist
