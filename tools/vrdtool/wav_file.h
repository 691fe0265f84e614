// RIFF WAVE files as authors edit sounds: 16-bit PCM, mono or stereo.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "tools/vrdtool/result.h"

namespace vrd::tool {

struct PcmAudio {
  int channels = 1;  // 1 or 2
  int rate = 0;
  std::vector<std::int16_t> samples;  // interleaved

  std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
};

// Accepts format tag 1 (PCM) and the extensible form with a PCM sub-format, 16
// bits, 1 or 2 channels, any rate from 1 to 1 000 000 Hz. Everything else is
// refused with a message saying what the file holds and what is needed. A data
// chunk longer than the file is cut to the file (recorders that were stopped
// early leave such lengths). `label` names the file in messages.
Result<PcmAudio> ReadWav(std::span<const std::uint8_t> contents, std::string_view label);

// A canonical 44-byte-header PCM WAVE file.
std::vector<std::uint8_t> WriteWav(const PcmAudio& audio);

}  // namespace vrd::tool
