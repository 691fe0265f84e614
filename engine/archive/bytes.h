// Little-endian field access over byte spans. Callers check bounds first; the
// readers assert nothing and never allocate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vrd {

// Each byte is widened before its shift, since a byte promoted to signed int could overflow when
// shifted by 24. Bytes 78 56 34 12 give 0x12345678. The last index read is at + 3, so that must
// lie inside the span.
inline std::uint32_t ReadLe32(std::span<const std::uint8_t> data, std::size_t at) {
  return static_cast<std::uint32_t>(data[at]) | (static_cast<std::uint32_t>(data[at + 1]) << 8) |
         (static_cast<std::uint32_t>(data[at + 2]) << 16) |
         (static_cast<std::uint32_t>(data[at + 3]) << 24);
}

// The same four bytes taken as two's complement: FF FF FF FF reads as -1.
inline std::int32_t ReadLe32s(std::span<const std::uint8_t> data, std::size_t at) {
  return static_cast<std::int32_t>(ReadLe32(data, at));
}

inline std::uint16_t ReadLe16(std::span<const std::uint8_t> data, std::size_t at) {
  return static_cast<std::uint16_t>(data[at] | (data[at + 1] << 8));
}

inline void WriteLe16(std::uint8_t* out, std::uint16_t value) {
  out[0] = static_cast<std::uint8_t>(value);
  out[1] = static_cast<std::uint8_t>(value >> 8);
}

inline void WriteLe32(std::uint8_t* out, std::uint32_t value) {
  out[0] = static_cast<std::uint8_t>(value);
  out[1] = static_cast<std::uint8_t>(value >> 8);
  out[2] = static_cast<std::uint8_t>(value >> 16);
  out[3] = static_cast<std::uint8_t>(value >> 24);
}

}  // namespace vrd
