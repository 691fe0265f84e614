// Golden frames: a frame is compared with the hash recorded for its name in
// tests/engine/render/golden_frames.txt. On a mismatch the actual frame is
// written as NAME.actual.png in the test's working folder so it can be looked
// at; with VRD_REBASELINE=1 the file of hashes is rewritten instead.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/render/picture.h"
#include "platform/png_file.h"

namespace vrd::testing {

inline std::string FrameHash(const render::Picture& frame) {
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a over size and pixels
  auto mix = [&hash](std::uint8_t byte) { hash = (hash ^ byte) * 1099511628211ull; };
  for (int shift = 0; shift < 32; shift += 8) {
    mix(static_cast<std::uint8_t>(frame.width >> shift));
    mix(static_cast<std::uint8_t>(frame.height >> shift));
  }
  for (std::uint8_t byte : frame.pixels) mix(byte);
  std::ostringstream text;
  text << std::hex << hash;
  return text.str();
}

inline std::filesystem::path GoldenFile() {
  return std::filesystem::path(VRD_SOURCE_DIR) / "tests/engine/render/golden_frames.txt";
}

inline std::map<std::string, std::string> ReadGoldenHashes() {
  std::map<std::string, std::string> hashes;
  std::ifstream in(GoldenFile());
  std::string name, hash;
  while (in >> name >> hash) hashes[name] = hash;
  return hashes;
}

inline void ExpectGoldenFrame(const std::string& name, const render::Picture& frame) {
  const std::string actual = FrameHash(frame);
  auto hashes = ReadGoldenHashes();
  const char* rebaseline = std::getenv("VRD_REBASELINE");
  if (rebaseline != nullptr && std::string(rebaseline) == "1") {
    hashes[name] = actual;
    std::ofstream out(GoldenFile(), std::ios::trunc);
    for (const auto& [key, value] : hashes) out << key << ' ' << value << '\n';
    return;
  }
  const auto expected = hashes.find(name);
  if (expected != hashes.end() && expected->second == actual) return;
  const std::filesystem::path written = name + ".actual.png";
  platform::WritePng(written, frame.View());
  ADD_FAILURE() << "frame " << name << " hashes to " << actual << ", expected "
                << (expected == hashes.end() ? "(none recorded)" : expected->second)
                << "; the frame is in " << std::filesystem::absolute(written)
                << " (VRD_REBASELINE=1 records the new hash)";
}

}  // namespace vrd::testing
