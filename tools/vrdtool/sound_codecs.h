// Sound entries as authors edit them: WAV files for the WADY entries of the
// music and effect archives, with a music track's loop point in NAME.loop.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "tools/vrdtool/entry_codecs.h"
#include "tools/vrdtool/result.h"

namespace vrd::tool {

// A music track streams at most 44.1 kHz stereo and needs four seconds before
// its end for the first fill and one second from its loop start on for each
// later one.
inline constexpr int kMaxMusicRate = 44100;
inline constexpr int kMinMusicSeconds = 4;
inline constexpr int kMinLoopSeconds = 1;

// WAV -> byte-coded WADY; the loop point comes from the file NAME.loop beside
// the WAV when there is one (sample frame 0, the whole track, otherwise).
Result<std::vector<EncodedEntry>> WavToMusic(std::string_view name,
                                             std::span<const std::uint8_t> contents,
                                             const EncodeSource& source, std::string_view label);

// WAV -> block-coded WADY.
Result<std::vector<EncodedEntry>> WavToEffect(std::string_view name,
                                              std::span<const std::uint8_t> contents,
                                              const EncodeSource& source, std::string_view label);

// Voices must be Ogg Vorbis already; a WAV is refused with the reason.
Result<std::vector<EncodedEntry>> RefuseWavVoice(std::string_view name,
                                                 std::span<const std::uint8_t> contents,
                                                 const EncodeSource& source,
                                                 std::string_view label);

// Byte-coded WADY -> WAV, with NAME.loop when the loop does not start at 0.
Result<DecodedEntry> MusicToWav(std::span<const std::uint8_t> stored, std::string_view label);

// Block-coded WADY -> WAV.
Result<DecodedEntry> EffectToWav(std::span<const std::uint8_t> stored, std::string_view label);

}  // namespace vrd::tool
