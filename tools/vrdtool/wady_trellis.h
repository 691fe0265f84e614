// The searches behind the WADY encoders, one channel at a time.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vrd::tool {

// Byte codes for `channel` (one byte a sample) from predictor 0 with
// multiplier `multiplier`, keeping `beam` predictor states per sample.
std::vector<std::uint8_t> SearchByteCodes(std::span<const std::int16_t> channel, int multiplier,
                                          int beam);

// Squared error of the nearest-code (greedy) byte coding of `channel` from
// predictor 0: cheap enough to compare every multiplier.
std::int64_t GreedyByteError(std::span<const std::int16_t> channel, int multiplier);

struct BlockCodes {
  std::vector<std::uint8_t> bytes;
  std::uint32_t count = 0;  // codes, not bytes
};

// Appends codes producing `samples` after a predictor of `start`. Without
// `allow_runs` every code is a one-byte code for one sample.
void SearchBlockCodes(std::span<const std::int16_t> samples, std::int16_t start, bool allow_runs,
                      int beam, BlockCodes& codes);

}  // namespace vrd::tool
