/*
 * Times the two costly halves of sound output, decoding coded music and mixing playing buffers,
 * each for about one second of sound per iteration. The input is generated before the timed loop,
 * so a result can be read directly as processing time per second heard.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/sound/wady.h"
#include "platform/sound/mixer.h"

namespace {

// One second of 44.1 kHz stereo byte-coded music, decoded as a refill does.
void BM_DecodeOneSecondOfMusic(benchmark::State& state) {
  std::vector<std::uint8_t> coded(44100 * 2);
  std::uint32_t seed = 1;
  for (auto& code : coded) {
    // A linear congruential generator with a fixed seed, so each run decodes the same codes. The
    // byte is taken from bit 16 upwards because the low bits of such a generator repeat after
    // short periods.
    seed = seed * 1103515245u + 12345u;
    code = static_cast<std::uint8_t>(seed >> 16);
  }
  std::vector<std::int16_t> pcm(coded.size());
  std::int16_t left = 0;
  std::int16_t right = 0;
  for (auto _ : state) {
    vrd::sound::DecodeWadyBytes(coded, pcm, 2, left, right, 2, 44100);
    benchmark::DoNotOptimize(pcm.data());
  }
}
BENCHMARK(BM_DecodeOneSecondOfMusic)->Unit(benchmark::kMicrosecond);

// One second of 44.1 kHz output with all eight slots playing at mixed formats.
void BM_MixOneSecondEightSlots(benchmark::State& state) {
  vrd::platform::Mixer mixer(44100);
  const vrd::platform::SoundFormat formats[] = {{1, 22050}, {2, 44100}, {2, 44100}, {2, 44100},
                                                {1, 11025}, {1, 22050}, {2, 48000}, {1, 44100}};
  for (const auto& format : formats) {
    // Four seconds at the buffer's own rate: 22050 Hz gives 88200 frames, and a stereo buffer
    // needs twice as many samples.
    const std::size_t frames = static_cast<std::size_t>(format.rate) * 4;
    const auto id = mixer.CreateBuffer(format, frames);
    std::vector<std::int16_t> samples(frames * static_cast<std::size_t>(format.channels));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(i * 37);
    mixer.WriteBuffer(id, 0, samples);
    mixer.SetVolume(id, -1200);
    // Looping keeps the slots busy however many iterations run; a buffer that ended would make
    // later iterations cheaper.
    mixer.Play(id, /*looping=*/true);
  }
  std::vector<std::int16_t> block(1024 * 2);
  for (auto _ : state) {
    // Whole blocks of 1024 frames: 44 calls give 45056 frames, slightly more than the 44100 of one
    // second.
    for (int done = 0; done < 44100; done += 1024) mixer.Mix(block);
    benchmark::DoNotOptimize(block.data());
  }
}
BENCHMARK(BM_MixOneSecondEightSlots)->Unit(benchmark::kMicrosecond);

}  // namespace
