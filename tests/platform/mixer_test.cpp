/*
 * Feeds short buffers of known samples to the mixer and checks the interleaved stereo output
 * against values worked out by hand. A buffer is created with a channel count, a rate and a length
 * in frames, then filled and played; each Mix call fills the given span and advances the playing
 * buffers by the matching source time. The last test reaches the mixing through the headless
 * platform, where Sleep advances playback too.
 */
#include "platform/sound/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/headless/headless_platform.h"

namespace vrd::platform {
namespace {

TEST(MixerTest, VolumeIsHundredthsOfADecibel) {
  struct Case {
    int volume;
    float gain;
  };
  // The gain is 10^(volume / 2000), so -600 gives 10^-0.3 = 0.5012. Volumes above zero do not
  // amplify. At -20000 the tolerance only shows that the gain is close to zero.
  for (const Case& c : {Case{0, 1.0f}, Case{-600, 0.5012f}, Case{-2000, 0.1f},
                        Case{-3000, 0.03162f}, Case{-20000, 1e-5f}, Case{500, 1.0f}}) {
    EXPECT_NEAR(GainFromVolume(c.volume), c.gain, 1e-4f) << c.volume;
  }
}

TEST(MixerTest, MonoAtHalfRateIsResampledToBothChannelsAndStopsAtItsEnd) {
  Mixer mixer(44100);
  const SoundBufferId id = mixer.CreateBuffer({1, 22050}, 100);
  ASSERT_NE(id, kNoSoundBuffer);
  mixer.WriteBuffer(id, 0, std::vector<std::int16_t>(100, 1000));
  mixer.SetVolume(id, -2000);
  mixer.Play(id, /*looping=*/false);
  std::vector<std::int16_t> out(2 * 150);
  mixer.Mix(out);
  EXPECT_NEAR(out[0], 100, 1);
  EXPECT_NEAR(out[299], 100, 1);
  // 150 output frames at twice the source rate use up 75 source frames.
  EXPECT_EQ(mixer.PlayPosition(id), 75u);
  mixer.Mix(out);  // 75 more source frames: past the end
  EXPECT_FALSE(mixer.IsPlaying(id));
  // The last 25 source frames fill 50 output frames and the rest must be silence. The vector still
  // held 100 here from the first call, so Mix has to overwrite it.
  EXPECT_EQ(out[299], 0);
}

TEST(MixerTest, LoopingBufferWrapsAndInterpolatesAcrossTheSeam) {
  Mixer mixer(4000);
  const SoundBufferId id = mixer.CreateBuffer({2, 2000}, 4);
  mixer.WriteBuffer(id, 0, std::vector<std::int16_t>{0, 0, 100, -100, 200, -200, 300, -300});
  mixer.Play(id, /*looping=*/true);
  std::vector<std::int16_t> out(2 * 10);
  mixer.Mix(out);
  // Half a source frame per output frame; the seam runs from 300 back to 0.
  const std::vector<std::int16_t> left{0, 50, 100, 150, 200, 250, 300, 150, 0, 50};
  for (std::size_t i = 0; i < left.size(); ++i) {
    EXPECT_EQ(out[2 * i], left[i]) << i;
    EXPECT_EQ(out[2 * i + 1], -left[i]) << i;
  }
  EXPECT_TRUE(mixer.IsPlaying(id));
  // Ten half steps make 5 source frames, which wrap in a buffer of 4 to position 1.
  EXPECT_EQ(mixer.PlayPosition(id), 1u);
}

TEST(MixerTest, BuffersSumWithMasterVolumeAndClip) {
  Mixer mixer(8000);
  const SoundBufferId loud = mixer.CreateBuffer({1, 8000}, 8);
  const SoundBufferId also = mixer.CreateBuffer({1, 8000}, 8);
  mixer.WriteBuffer(loud, 0, std::vector<std::int16_t>(8, 30000));
  mixer.WriteBuffer(also, 0, std::vector<std::int16_t>(8, 30000));
  mixer.Play(loud, true);
  mixer.Play(also, true);
  std::vector<std::int16_t> out(2 * 4);
  mixer.Mix(out);
  EXPECT_EQ(out[0], 32767);
  mixer.SetMasterVolume(-2000);
  mixer.Mix(out);
  // (30000 + 30000) * 0.1 = 6000: the master volume applies before clipping. Clipping the sum
  // first would give about 3277.
  EXPECT_NEAR(out[0], 6000, 1);
  mixer.Stop(also);
  mixer.SetVolume(loud, -600);  // applies to a playing buffer at once
  mixer.Mix(out);
  // 30000 * 0.5012 * 0.1 is about 1504, with the stopped buffer adding nothing.
  EXPECT_NEAR(out[0], 1504, 1);
}

TEST(MixerTest, RefusesUnplayableFormatsAndIgnoresUnknownBuffers) {
  Mixer mixer(44100);
  EXPECT_EQ(mixer.CreateBuffer({3, 22050}, 10), kNoSoundBuffer);
  EXPECT_EQ(mixer.CreateBuffer({1, 10}, 10), kNoSoundBuffer);
  EXPECT_EQ(mixer.CreateBuffer({1, 22050}, 0), kNoSoundBuffer);
  EXPECT_FALSE(mixer.WriteBuffer(77, 0, std::vector<std::int16_t>(4)));
  mixer.Play(77, true);
  EXPECT_FALSE(mixer.IsPlaying(77));
}

TEST(HeadlessSoundTest, MixesWithTheVirtualClockOnlyWhenOutputIsOn) {
  HeadlessPlatform platform;
  EXPECT_FALSE(platform.Sound().Available());
  EXPECT_TRUE(platform.MixFor(10).empty());
  platform.SetSoundOutput(true);
  SoundDevice& device = platform.Sound();
  ASSERT_TRUE(device.Available());
  const SoundBufferId id = device.CreateBuffer({1, 44100}, 44100);
  device.WriteBuffer(id, 0, std::vector<std::int16_t>(44100, 500));
  device.Play(id, false);
  platform.Sleep(250);
  // 250 ms at 44100 frames a second is 11025 frames, played by Sleep alone.
  EXPECT_EQ(device.PlayPosition(id), 11025u);
  const std::vector<std::int16_t> samples = platform.MixFor(100);
  // 100 ms is 4410 frames of two samples each. The one-second buffer is still playing then, so the
  // first sample is its 500.
  ASSERT_EQ(samples.size(), 2u * 4410);
  EXPECT_EQ(samples.front(), 500);
}

}  // namespace
}  // namespace vrd::platform
