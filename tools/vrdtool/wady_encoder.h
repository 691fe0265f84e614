// Encoders for the compressed wave format. Both search, per channel, a small
// trellis of decoder states (a beam of the best few predictor values, each
// with its squared error so far) instead of taking the nearest delta sample by
// sample: a slightly worse code now can leave the predictor where the next
// samples are reached exactly. What they predict is computed with the
// engine's own code steps, so the engine decodes exactly that.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/vrdtool/result.h"
#include "tools/vrdtool/wav_file.h"

namespace vrd::tool {

struct WadySearch {
  int beam = 8;  // predictor states kept per sample; 1 is a plain greedy search
};

// Byte coding (music, animation sounds). The multiplier is the one whose
// greedy coding of excerpts of the sound has the least error. The loop start
// and its predictors point at sample frame `loop_frame` (0: the whole sound).
// Refused: channels other than 1 or 2, a rate the engine refuses, a loop frame
// at or past the end (unless 0), PCM too long for the header.
Result<std::vector<std::uint8_t>> EncodeWadyBytes(const PcmAudio& audio, std::uint32_t loop_frame,
                                                  std::string_view label,
                                                  const WadySearch& search = {});

// Block coding (sound effects): one block per channel of one-byte codes and
// linear runs, ties going to the shorter code, so silence and straight lines
// take two bytes per run. Refused as for the byte coding.
Result<std::vector<std::uint8_t>> EncodeWadyBlocks(const PcmAudio& audio, std::string_view label,
                                                   const WadySearch& search = {});

// Signal-to-noise ratio of `decoded` against `source` in dB (infinity when
// they are equal), over the samples both have.
double SignalToNoiseDb(const std::vector<std::int16_t>& source,
                       const std::vector<std::int16_t>& decoded);

}  // namespace vrd::tool
