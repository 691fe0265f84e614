// The match finder of the picture encoder's dictionary stage: a binary tree of
// the earlier positions sorted by the bytes that follow them, which gives every
// position its longest matches without walking long chains.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vrd::tool {

struct Match {
  std::size_t length = 0;
  std::size_t distance = 0;
};

class MatchTree {
 public:
  // Matches reach back at most this far (the longest distance a code holds).
  static constexpr std::size_t kMaxDistance = 16384;
  // Comparisons stop at this length: a match this long is as good as longer.
  static constexpr std::size_t kNiceLength = 256;

  explicit MatchTree(std::span<const std::uint8_t> data);

  // Adds `pos` to the tree. Positions must be added in increasing order; any
  // may be left out (they are then never found). With `found`, also appends
  // the matches met on the way of at least 3 bytes, each longer than the one
  // before (nearer ones first among equals); their lengths stop at
  // kNiceLength.
  void Insert(std::size_t pos, std::vector<Match>* found);

 private:
  static constexpr std::uint32_t kNone = 0xFFFFFFFF;
  static constexpr int kHashBits = 16;
  static constexpr std::size_t kRingMask = 32767;  // more than kMaxDistance positions
  static constexpr int kMaxSteps = 64;

  std::uint32_t Hash(std::size_t pos) const;

  std::span<const std::uint8_t> data_;
  std::vector<std::uint32_t> heads_;    // newest position by hash of its first three bytes
  std::vector<std::uint32_t> smaller_;  // by position in the ring: the subtree sorting before
  std::vector<std::uint32_t> larger_;   // and after it
};

}  // namespace vrd::tool
