#include "tools/vrdtool/match_tree.h"

#include <algorithm>

namespace vrd::tool {

MatchTree::MatchTree(std::span<const std::uint8_t> data)
    : data_(data),
      heads_(std::size_t{1} << kHashBits, kNone),
      smaller_(kRingMask + 1, kNone),
      larger_(kRingMask + 1, kNone) {}

std::uint32_t MatchTree::Hash(std::size_t pos) const {
  const std::uint32_t v = data_[pos] | (data_[pos + 1] << 8) | (data_[pos + 2] << 16);
  return (v * 2654435761u) >> (32 - kHashBits);
}

// The new position becomes the root of its hash's tree. Walking down from the
// old root, each node met goes to the new root's smaller or larger side, and
// the walk goes on into the node's subtree facing the new position. Bytes
// already known to match on both sides need not be compared again. A node's
// children are always older than the node, so the walk ends at the first node
// out of reach.
void MatchTree::Insert(std::size_t pos, std::vector<Match>* found) {
  const std::size_t limit = std::min(kNiceLength, data_.size() - pos);
  if (limit < 3) return;
  const std::uint32_t hash = Hash(pos);
  std::uint32_t node = heads_[hash];
  heads_[hash] = static_cast<std::uint32_t>(pos);
  std::uint32_t* smaller_slot = &smaller_[pos & kRingMask];
  std::uint32_t* larger_slot = &larger_[pos & kRingMask];
  std::size_t smaller_length = 0;
  std::size_t larger_length = 0;
  std::size_t best = 2;
  for (int steps = kMaxSteps;; --steps) {
    if (node == kNone || pos - node > kMaxDistance || steps == 0) {
      *smaller_slot = kNone;
      *larger_slot = kNone;
      return;
    }
    std::size_t length = std::min(smaller_length, larger_length);
    while (length < limit && data_[node + length] == data_[pos + length]) ++length;
    if (found != nullptr && length > best) {
      best = length;
      found->push_back({length, pos - node});
    }
    const std::size_t ring = node & kRingMask;
    if (length == limit) {
      // Equal as far as compared: the node's subtrees become the new root's.
      *smaller_slot = smaller_[ring];
      *larger_slot = larger_[ring];
      return;
    }
    if (data_[node + length] < data_[pos + length]) {
      *smaller_slot = node;
      smaller_slot = &larger_[ring];
      node = *smaller_slot;
      smaller_length = length;
    } else {
      *larger_slot = node;
      larger_slot = &smaller_[ring];
      node = *larger_slot;
      larger_length = length;
    }
  }
}

}  // namespace vrd::tool
