#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vrd::archive {

// Undoes the difference stage: each of the three byte lanes (one per colour)
// holds differences to the lane's previous byte, and is replaced by their
// running sums. The sums carry from one call to the next, so a picture can be
// done in pieces; a piece may end anywhere, but the next must start where the
// previous one ended.
class LaneSums {
 public:
  void Apply(std::uint8_t* bytes, std::size_t size);

  // The same sums one byte at a time: the reference the fast path is held to.
  void ApplyScalar(std::uint8_t* bytes, std::size_t size);

 private:
  // Running sums in the order of the lanes the next byte continues.
  std::array<std::uint8_t, 3> lanes_{};
};

void UndoDifferences(std::uint8_t* bytes, std::size_t size);

}  // namespace vrd::archive
