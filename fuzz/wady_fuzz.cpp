// Feeds arbitrary entries to both WADY decoders, whole and block by block: no
// input may make them read past the entry or write past the PCM length.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/sound/wady.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> entry(data, size);
  // A small cap keeps each run fast; the bounds logic is the same.
  const vrd::sound::WadyLimits limits{.max_pcm_bytes = 1 << 20};
  (void)vrd::sound::DecodeWadyEffect(entry, limits);
  (void)vrd::sound::DecodeWadyByteSound(entry, limits);
  if (size > 0) {
    std::vector<std::int16_t> output(data[0] * 8u);
    (void)vrd::sound::DecodeWadyBlock(entry.subspan(1), output, 1 + data[0] % 3);
    std::int16_t left = 0, right = 0;
    (void)vrd::sound::DecodeWadyBytes(entry.subspan(1), output, data[0] % 7, left, right,
                                      1 + data[0] % 2, output.size());
  }
  return 0;
}
