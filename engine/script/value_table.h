// Script-visible state: the table of 32-bit values, the flag sets, the read
// marks and the ten name slots.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/script/system_values.h"

namespace vrd::script {

// A set of `Bits` flags; bit n lives in byte n >> 3 at bit n & 7. Numbers
// outside the set are ignored when written and read as clear.
template <int Bits>
class FlagSet {
 public:
  static constexpr int kBits = Bits;
  static constexpr int kBytes = (Bits + 7) / 8;

  bool Test(int n) const { return InRange(n) && (bytes_[n >> 3] >> (n & 7) & 1) != 0; }
  void Set(int n) {
    if (InRange(n)) bytes_[n >> 3] = static_cast<std::uint8_t>(bytes_[n >> 3] | (1u << (n & 7)));
  }
  void Clear(int n) {
    if (InRange(n)) bytes_[n >> 3] = static_cast<std::uint8_t>(bytes_[n >> 3] & ~(1u << (n & 7)));
  }
  void ClearAll() { bytes_.fill(0); }
  std::array<std::uint8_t, kBytes>& bytes() { return bytes_; }
  const std::array<std::uint8_t, kBytes>& bytes() const { return bytes_; }

 private:
  static bool InRange(int n) { return n >= 0 && n < Bits; }
  std::array<std::uint8_t, kBytes> bytes_{};
};

inline constexpr int kValueCount = 3010;
inline constexpr int kSystemBase = 2000;
inline constexpr int kGlobalBase = 3000;
inline constexpr int kNameSlotCount = 10;
inline constexpr int kNameSlotSpacing = 32;
inline constexpr int kNameAreaSize = 640;
inline constexpr int kNameCopyLimit = 63;

class ValueTable {
 public:
  std::int32_t& V(int n) { return values_[n]; }
  std::int32_t& S(int n) { return values_[kSystemBase + n]; }
  std::int32_t& G(int n) { return values_[kGlobalBase + n]; }
  std::int32_t V(int n) const { return values_[n]; }
  std::int32_t S(int n) const { return values_[kSystemBase + n]; }
  std::int32_t G(int n) const { return values_[kGlobalBase + n]; }

  // Index-checked access for indirect references: outside 0..3009 reads give
  // 0 and writes are dropped.
  std::int32_t At(std::int64_t index) const {
    return index >= 0 && index < kValueCount ? values_[index] : 0;
  }
  void SetAt(std::int64_t index, std::int32_t value) {
    if (index >= 0 && index < kValueCount) values_[index] = value;
  }

  void ClearGameValues() { std::fill_n(values_.begin(), 1000, 0); }
  void ClearSystemValues() { std::fill_n(values_.begin() + kSystemBase, 200, 0); }

 private:
  std::array<std::int32_t, kValueCount> values_{};
};

// Ten strings 32 bytes apart in one 640-byte area. A write copies up to 63
// bytes and a NUL, so a long text runs on into the following slot's place, as
// saved games expect; the last slot's overrun stays inside the area.
class NameSlots {
 public:
  std::string_view Get(int slot) const {
    if (slot < 0 || slot >= kNameSlotCount) return {};
    const char* start = area_.data() + slot * kNameSlotSpacing;
    return std::string_view(start, strnlen(start, area_.size() - slot * kNameSlotSpacing));
  }
  void Set(int slot, std::string_view text) {
    if (slot < 0 || slot >= kNameSlotCount) return;
    const std::size_t start = static_cast<std::size_t>(slot) * kNameSlotSpacing;
    const std::size_t room = area_.size() - start - 1;  // keep one byte for the NUL
    std::size_t length = std::min<std::size_t>({text.size(), kNameCopyLimit, room});
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos) length = std::min(length, nul);
    std::memcpy(area_.data() + start, text.data(), length);
    area_[start + length] = '\0';
  }
  void ClearAll() { area_.fill('\0'); }
  std::array<char, kNameAreaSize>& area() { return area_; }
  const std::array<char, kNameAreaSize>& area() const { return area_; }

 private:
  std::array<char, kNameAreaSize> area_{};
};

struct ScriptValues {
  ValueTable table;
  FlagSet<1024> f_flags;
  FlagSet<1024> e_flags;
  FlagSet<10000> t_flags;
  FlagSet<2000> gallery_unlocks;
  FlagSet<2000> recollection_unlocks;
  std::array<std::uint8_t, 10240> read_marks{};
  std::array<std::uint8_t, 1024> save_side_block{};  // carried in saves beside the read marks
  NameSlots names;
};

}  // namespace vrd::script
