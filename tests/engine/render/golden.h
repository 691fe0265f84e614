// Golden frames: a frame is compared pixel for pixel with tests/golden/NAME.png.
// On a mismatch the actual frame is written as NAME.actual.png in the test's
// working folder, to be looked at beside the expected one. With
// VRD_REBASELINE=1 the expected file is written from the frame instead.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/render/picture.h"
#include "platform/png_file.h"

namespace vrd::testing {

inline std::filesystem::path GoldenFramePath(const std::string& name) {
  return std::filesystem::path(VRD_SOURCE_DIR) / "tests/golden" / (name + ".png");
}

inline bool RebaseliningGoldenFrames() {
  const char* rebaseline = std::getenv("VRD_REBASELINE");
  return rebaseline != nullptr && std::string_view(rebaseline) == "1";
}

// Where the frames part: how many pixels differ and the first one (in reading order).
inline std::string DescribeDifference(const platform::PngPicture& expected,
                                      const render::Picture& actual) {
  if (expected.width != actual.width || expected.height != actual.height) {
    return "it is " + std::to_string(actual.width) + "x" + std::to_string(actual.height) +
           ", expected " + std::to_string(expected.width) + "x" + std::to_string(expected.height);
  }
  std::size_t differing = 0, first = 0;
  for (std::size_t i = 0; i < actual.pixels.size(); i += 3) {
    if (!std::equal(&actual.pixels[i], &actual.pixels[i] + 3, &expected.pixels[i])) {
      if (differing++ == 0) first = i / 3;
    }
  }
  const auto width = static_cast<std::size_t>(actual.width);
  return std::to_string(differing) + " pixels differ, the first at (" +
         std::to_string(first % width) + ", " + std::to_string(first / width) + ")";
}

inline void ExpectGoldenFrame(const std::string& name, const render::Picture& frame) {
  const std::filesystem::path golden = GoldenFramePath(name);
  if (RebaseliningGoldenFrames()) {
    EXPECT_TRUE(platform::WritePng(golden, frame.View())) << "cannot write " << golden;
    return;
  }
  const auto expected = platform::ReadPng(golden);
  if (expected && expected->width == frame.width && expected->height == frame.height &&
      expected->pixels == frame.pixels) {
    return;
  }
  const std::filesystem::path written = name + ".actual.png";
  platform::WritePng(written, frame.View());
  ADD_FAILURE() << "frame " << name << " differs from " << golden << ": "
                << (expected ? DescribeDifference(*expected, frame) : "that file cannot be read")
                << "; the frame is in " << std::filesystem::absolute(written)
                << " (VRD_REBASELINE=1 makes it the expected frame)";
}

}  // namespace vrd::testing
