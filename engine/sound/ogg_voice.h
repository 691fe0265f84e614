// Ogg Vorbis voices, decoded whole from an in-memory archive entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/sound/wady.h"

namespace vrd::sound {

// A voice longer than this is a damaged header, not a line of dialogue
// (64 MB is over six minutes of 44.1 kHz stereo).
inline constexpr std::size_t kMaxVoicePcmBytes = std::size_t{64} << 20;

// Interleaved 16-bit PCM with trailing silence cut (KeptVoiceSamples).
// nullopt: the library cannot open the data, a channel count other than 1 or
// 2, a rate outside [kMinWadyRate, kMaxWadyRate], no samples, or a length above
// the limit.
std::optional<DecodedWave> DecodeOggVoice(std::span<const std::uint8_t> entry,
                                          std::size_t max_pcm_bytes = kMaxVoicePcmBytes);

// How many of `samples` are played: trailing 4-byte groups (two samples) that
// are all zero are dropped from the end, keeping the last non-zero group,
// but never less than half of the samples.
std::size_t KeptVoiceSamples(std::span<const std::int16_t> samples);

}  // namespace vrd::sound
