/*
 * Cuts a CP932 story line into tokens and reads the keywords and numbers inside them.
 * ReadTextToken looks at one position and returns a token whose length the caller adds to reach
 * the next one. A tag's body can then go through ParseInlineTag, and the arguments that leaves
 * through ReadArgumentNumber. No state is kept between calls, and the views handed back point into
 * the caller's line, which must outlive them.
 */
#include "engine/text/inline_codes.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace vrd::text {
namespace {

constexpr std::array<std::uint16_t, 13> kLineEndCharacters{
    0x8141, 0x8142, 0x8143, 0x8144, 0x8148, 0x8149, 0x8166,
    0x816A, 0x8172, 0x8174, 0x8176, 0x8178, 0x817A,
};  // 、。，．？！’）〉》」』】

struct KeywordEntry {
  // Matched as a bare prefix, blanks included: "voice a01" leaves "a01", while "wait 5" leaves "
  // 5", whose blank ReadArgumentNumber skips.
  std::string_view word;
  TagKeyword keyword;
};
// Order matters: the first word the tag begins with is taken.
constexpr std::array<KeywordEntry, 10> kKeywords{{
    {"gra", TagKeyword::kPicture},
    {"1", TagKeyword::kNormalText},
    {"2", TagKeyword::kLargeText},
    {"col", TagKeyword::kColour},
    {"wait", TagKeyword::kWait},
    {"voice ", TagKeyword::kVoice},
    {"clrb", TagKeyword::kClearSlots},
    {"delay", TagKeyword::kDelay},
    {"?", TagKeyword::kExpression},
    {"$", TagKeyword::kNameSlot},
}};

bool StartsWithIgnoringCase(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    // tolower is undefined for negative values, which a CP932 byte from 0x80 up would be as a
    // signed char.
    const auto a = static_cast<unsigned char>(text[i]);
    const auto b = static_cast<unsigned char>(word[i]);
    if (std::tolower(a) != std::tolower(b)) return false;
  }
  return true;
}

}  // namespace

std::uint16_t CharacterCode(std::string_view character) {
  if (character.empty()) return 0;
  const auto lead = static_cast<std::uint8_t>(character[0]);
  if (character.size() < 2) return lead;
  // Lead byte in the high half: the bytes 81 41 give 0x8141.
  return static_cast<std::uint16_t>(lead << 8 | static_cast<std::uint8_t>(character[1]));
}

bool IsLineEndCharacter(std::string_view character) {
  if (character.size() != 2) return false;
  const std::uint16_t code = CharacterCode(character);
  for (std::uint16_t end : kLineEndCharacters) {
    if (code == end) return true;
  }
  return false;
}

bool IsOpeningBracket(std::string_view character) {
  const std::uint16_t code = CharacterCode(character);
  return character.size() == 2 && (code == 0x8175 || code == 0x8169);  // 「 （
}

InlineTag ParseInlineTag(std::string_view body) {
  for (const KeywordEntry& entry : kKeywords) {
    if (StartsWithIgnoringCase(body, entry.word)) {
      return {entry.keyword, body.substr(entry.word.size())};
    }
  }
  // An unknown tag keeps its whole body as arguments.
  return {TagKeyword::kUnknown, body};
}

LeadingDigits ReadLeadingDigits(std::string_view text) {
  constexpr int kCeiling = 100'000'000;  // more ticks than any pause needs
  LeadingDigits digits;
  while (static_cast<std::size_t>(digits.count) < text.size() &&
         text[static_cast<std::size_t>(digits.count)] >= '0' &&
         text[static_cast<std::size_t>(digits.count)] <= '9') {
    const int digit = text[static_cast<std::size_t>(digits.count)] - '0';
    // The test comes before the multiplication, so the value stops at nine digits, at most
    // 999,999,999, which fits an int. Further digits are still counted, so a caller can step over
    // the whole run.
    if (digits.value < kCeiling) digits.value = digits.value * 10 + digit;
    ++digits.count;
  }
  return digits;
}

int ReadArgumentNumber(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
    negative = text[at] == '-';
    ++at;
  }
  // "-12ab" gives -12 and a lone "-" gives 0. The cap in ReadLeadingDigits keeps the negation in
  // range.
  const int value = ReadLeadingDigits(text.substr(at)).value;
  return negative ? -value : value;
}

std::optional<int> FullWidthDigit(std::uint8_t lead, std::uint8_t trail) {
  if (lead != 0x82 || trail < 0x4F || trail > 0x58) return std::nullopt;
  // The digits are 0x824F to 0x8258, so trail byte 0x52 gives 3.
  return trail - 0x4F;
}

TextToken ReadTextToken(std::string_view line, std::size_t pos) {
  // The default token has length 0, so a reading loop must stop on kEndOfLine, not wait for the
  // position to move.
  if (pos >= line.size()) return {};
  const std::string_view rest = line.substr(pos);
  // Reads 0 past the end, which lets the tests below look at following bytes without a length
  // check.
  const auto at = [rest](std::size_t i) {
    return i < rest.size() ? static_cast<std::uint8_t>(rest[i]) : std::uint8_t{0};
  };
  // The text up to `stop` after the opening byte, and the length taken with
  // the opening byte and, when present, the closing one.
  const auto enclosed = [rest](TextTokenKind kind, char stop) {
    const std::size_t close = rest.find(stop, 1);
    const std::string_view body =
        rest.substr(1, close == std::string_view::npos ? rest.npos : close - 1);
    // "[wait 5]x" has its "]" at index 7: the body is 6 bytes and the length 8. Without a closing
    // byte the body runs to the end of the line.
    return TextToken{kind, body, 0, 1 + body.size() + (close == std::string_view::npos ? 0 : 1)};
  };
  const std::uint8_t byte = at(0);
  const auto pair = static_cast<std::uint16_t>(byte << 8 | at(1));
  if (byte == '%') {
    const LeadingDigits digits = ReadLeadingDigits(rest.substr(1));
    // Only the "%" is taken, so the digits of "%0" come back as characters on the next calls.
    // "%120" gives 120 and length 4.
    if (digits.value == 0) return {TextTokenKind::kPause, {}, 0, 1};
    return {TextTokenKind::kPause, rest.substr(1, static_cast<std::size_t>(digits.count)),
            digits.value, 1 + static_cast<std::size_t>(digits.count)};
  }
  if (byte == '[') return enclosed(TextTokenKind::kTag, ']');
  if (byte == '<') return enclosed(TextTokenKind::kRuby, '>');
  // The marks are tested before the general lead byte case below, which would otherwise return
  // them as plain characters.
  if (pair == kMarkPageWait) return {TextTokenKind::kPageWait, rest.substr(0, 2), 0, 2};
  if (pair == kMarkLineWait) return {TextTokenKind::kLineWait, rest.substr(0, 2), 0, 2};
  if (pair == kMarkNewPage) return {TextTokenKind::kNewPage, rest.substr(0, 2), 0, 2};
  if (pair == kMarkName) {
    // The bytes 81 90 82 52 give slot 3. Other bytes, or a line that ends early, give -1, yet up
    // to four bytes are still taken.
    const std::optional<int> slot = FullWidthDigit(at(2), at(3));
    const std::size_t length = std::min<std::size_t>(4, rest.size());
    return {TextTokenKind::kNameMark, rest.substr(0, length), slot.value_or(-1), length};
  }
  if (IsLeadByte(byte)) {
    if (rest.size() < 2) return {TextTokenKind::kCutLeadByte, rest, 0, 1};
    return {TextTokenKind::kCharacter, rest.substr(0, 2), 0, 2};
  }
  return {TextTokenKind::kCharacter, rest.substr(0, 1), 0, 1};
}

}  // namespace vrd::text
