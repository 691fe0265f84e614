// Animation entries as authors edit them: a folder of frames (JPEG, or PNG
// that is encoded to JPEG) with a description "anim.txt", and an optional
// sound. The description has one statement a line ("#" starts a comment):
//
//   period 50            milliseconds per frame (required)
//   size 400 300         the frame size of the header (default: the first key frame's)
//   sound theme.wav      a WAV becomes a byte-coded WADY; any other file is stored as it is
//   key 000.jpg          a whole frame at the origin
//   part 001.png 120 40  a smaller frame at its position from the origin
//   sync                 a sync frame: where a player that fell behind catches up
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "tools/vrdtool/result.h"

namespace vrd::tool {

inline constexpr char kAnimationDescription[] = "anim.txt";

// The entry built from FOLDER/anim.txt and the files it names.
Result<std::vector<std::uint8_t>> BuildAnimationFolder(const std::filesystem::path& folder);

// Writes the frames (frame000.jpg, ...), the sound (sound.wav when it
// decodes, else sound.wady as stored) and anim.txt into `folder`, so that
// BuildAnimationFolder makes the same entry again (a WAV sound is coded anew).
Status ExtractAnimationFolder(std::span<const std::uint8_t> entry,
                              const std::filesystem::path& folder);

}  // namespace vrd::tool
