// Arbitrary bytes as an Ogg Vorbis voice entry: the decoder either refuses
// them or returns whole frames within its limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/sound/ogg_voice.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kLimit = std::size_t{4} << 20;
  const auto voice = vrd::sound::DecodeOggVoice(std::span(data, size), kLimit);
  if (voice) {
    const auto channels = static_cast<std::size_t>(voice->format.channels);
    if (voice->samples.empty() || voice->samples.size() % channels != 0 ||
        voice->samples.size() * 2 > kLimit) {
      std::abort();
    }
  }
  return 0;
}
