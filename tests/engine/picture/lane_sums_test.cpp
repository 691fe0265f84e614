#include "engine/picture/lane_sums.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace vrd::archive {
namespace {

// The block path must give the byte-at-a-time sums for every length and for
// pieces that end anywhere, including in the middle of a pixel.
TEST(LaneSumsTest, BlocksMatchTheByteByByteSumsInPiecesOfAnySize) {
  std::mt19937 random(3);
  for (std::size_t size : {0, 1, 2, 3, 15, 16, 17, 31, 47, 48, 49, 100, 1000, 4099}) {
    std::vector<std::uint8_t> bytes(size);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    std::vector<std::uint8_t> expected = bytes;
    LaneSums reference;
    reference.ApplyScalar(expected.data(), expected.size());

    LaneSums pieces;
    for (std::size_t at = 0; at < size;) {
      const std::size_t piece = std::min<std::size_t>(size - at, random() % 40);
      pieces.Apply(bytes.data() + at, piece);
      at += piece;
    }
    EXPECT_EQ(bytes, expected) << "size " << size;
  }
}

}  // namespace
}  // namespace vrd::archive
