#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_platform.h"

namespace vrd::platform {
namespace {

// The dummy audio driver consumes samples in real time without hardware, so
// the callback path and the play cursor run as on a real device.
TEST(SdlSoundTest, OneShotBufferPlaysThroughTheDeviceAndEnds) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto platform = CreateSdlPlatform({});
  ASSERT_NE(platform, nullptr);
  SoundDevice& device = platform->Sound();
  if (!device.Available()) GTEST_SKIP() << "no audio device under the dummy driver";
  const SoundBufferId id = device.CreateBuffer({2, 22050}, 2205);
  ASSERT_NE(id, kNoSoundBuffer);
  device.WriteBuffer(id, 0, std::vector<std::int16_t>(2 * 2205, 1000));
  device.SetVolume(id, -1200);
  device.Play(id, /*looping=*/false);
  EXPECT_TRUE(device.IsPlaying(id));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (device.IsPlaying(id) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(device.IsPlaying(id));
  device.ReleaseBuffer(id);
  EXPECT_FALSE(device.IsPlaying(id));
}

}  // namespace
}  // namespace vrd::platform
