// ASCII-only case rules: resource names, command words and labels compare with
// a-z folded to A-Z while every other byte stays as it is. Shift-JIS double-byte
// characters are kept whole, so a trail byte that happens to equal an ASCII
// letter is not folded.
#pragma once

#include <string>
#include <string_view>

namespace vrd {

constexpr char AsciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

constexpr bool IsShiftJisLead(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

inline std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (IsShiftJisLead(out[i])) {
      ++i;  // the trail byte stays as it is
    } else {
      out[i] = AsciiUpper(out[i]);
    }
  }
  return out;
}

// Compares the first `length` bytes of both texts under the folding above.
inline bool PrefixEqualsIgnoringAsciiCase(std::string_view a, std::string_view b,
                                          std::size_t length) {
  if (a.size() < length || b.size() < length) return false;
  bool trail = false;
  for (std::size_t i = 0; i < length; ++i) {
    if (trail) {
      if (a[i] != b[i]) return false;
      trail = false;
      continue;
    }
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    trail = IsShiftJisLead(a[i]);
  }
  return true;
}

inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && PrefixEqualsIgnoringAsciiCase(a, b, a.size());
}

inline bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix) {
  return PrefixEqualsIgnoringAsciiCase(text, prefix, prefix.size());
}

}  // namespace vrd
