// The engine's 16-bit character codes: a Shift-JIS character as lead * 256 +
// trail, a single-byte character as itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vrd::text {

struct CharacterAt {
  std::uint16_t code = 0;
  int length = 0;  // bytes taken from the text: 1 or 2 (0 for empty text)
};

// The character at the front of `bytes`, by the lead-byte test. A lead byte
// at the very end takes a trail byte of 0, which names no character.
CharacterAt CharacterCodeAt(std::string_view bytes);

// The Unicode code point of a character code (CP932), nullopt for codes that
// name no character.
std::optional<char32_t> CodeToCodePoint(std::uint16_t code);

// Decodes the next code point of UTF-8 text, removing it; U+FFFD for a broken
// sequence (one byte removed).
char32_t PopUtf8CodePoint(std::string_view& utf8);

}  // namespace vrd::text
