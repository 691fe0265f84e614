/*
 * Converts CP932 text to Unicode by way of 16-bit character codes. CharacterCodeAt packs the front
 * bytes into a code; CodeToCodePoint unpacks such a code, has the platform codec turn it into
 * UTF-8 and decodes that with PopUtf8CodePoint.
 */
#include "engine/text/character_code.h"

#include <string>

#include "platform/text_codec.h"

namespace vrd::text {

CharacterAt CharacterCodeAt(std::string_view bytes) {
  if (bytes.empty()) return {};
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (platform::Cp932CharLength(lead) == 1) return {lead, 1};
  const auto trail = bytes.size() > 1 ? static_cast<unsigned char>(bytes[1]) : 0;
  // Bytes 82 A0 give code 0x82A0 and length 2. A lone 82 gives 0x8200 and length 1, so stepping by
  // the length stays inside the text.
  return {static_cast<std::uint16_t>(lead * 256 + trail), bytes.size() > 1 ? 2 : 1};
}

std::optional<char32_t> CodeToCodePoint(std::uint16_t code) {
  std::string bytes;
  if (code > 0xFF) bytes += static_cast<char>(code >> 8);
  bytes += static_cast<char>(code & 0xFF);
  const std::optional<std::string> utf8 = platform::Cp932ToUtf8(bytes);
  if (!utf8 || utf8->empty()) return std::nullopt;
  std::string_view rest = *utf8;
  const char32_t code_point = PopUtf8CodePoint(rest);
  // Text left over means the code converted to more than one code point, which a single code
  // cannot stand for.
  if (!rest.empty() || code_point == 0xFFFD) return std::nullopt;
  return code_point;
}

char32_t PopUtf8CodePoint(std::string_view& utf8) {
  if (utf8.empty()) return 0xFFFD;
  const auto lead = static_cast<unsigned char>(utf8[0]);
  int length = 1;
  char32_t value = lead;
  if (lead >= 0xF0 && lead < 0xF8) {
    length = 4;
    value = lead & 0x07;
  } else if (lead >= 0xE0) {
    length = 3;
    value = lead & 0x0F;
  } else if (lead >= 0xC0) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0x80) {
    utf8.remove_prefix(1);
    return 0xFFFD;
  }
  // Leads from F8 up passed through the three-byte branch above, so they have to be turned away
  // here.
  if (lead >= 0xF8 || utf8.size() < static_cast<std::size_t>(length)) {
    utf8.remove_prefix(1);
    return 0xFFFD;
  }
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(utf8[static_cast<std::size_t>(i)]);
    if ((next & 0xC0) != 0x80) {
      utf8.remove_prefix(1);
      return 0xFFFD;
    }
    // E3 81 82 runs 0x3, 0xC1, 0x3042.
    value = (value << 6) | (next & 0x3F);
  }
  utf8.remove_prefix(static_cast<std::size_t>(length));
  return value;
}

}  // namespace vrd::text
