// The one random generator of the engine: a 32-bit linear congruential state;
// each draw gives 15 bits.
#pragma once

#include <cstdint>

namespace vrd::shell {

class EngineRandom {
 public:
  void Seed(std::uint32_t seed) { seed_ = state_ = seed; }
  int Next() {
    state_ = state_ * 22695477u + 1u;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
  }
  std::uint32_t state() const { return state_; }
  // What the state started from, so a run can be repeated.
  std::uint32_t seed() const { return seed_; }

 private:
  std::uint32_t seed_ = 0;
  std::uint32_t state_ = 0;
};

}  // namespace vrd::shell
