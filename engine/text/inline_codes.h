// The codes a story line carries besides its characters: pause marks, "[...]"
// tags, ruby, wait marks and the name mark, and the character classes the
// layout treats specially. Pure functions over CP932 bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vrd::text {

inline constexpr std::uint16_t kMarkPageWait = 0x81A5;  // ▼
inline constexpr std::uint16_t kMarkNewPage = 0x81A4;   // ▽
inline constexpr std::uint16_t kMarkLineWait = 0x81AC;  // 〓
inline constexpr std::uint16_t kMarkName = 0x8190;      // ＄
// Shown on the page but kept out of the text log.
inline constexpr std::uint16_t kLogHiddenMarks[] = {0x819F, 0x8198, 0x81E3};  // ◆ § √
// Said in place of the hero's names while game flag F028 is set.
inline constexpr std::string_view kNickname = "\x82\xd6\x82\xbd\x82\xea";  // へたれ
inline constexpr int kNicknameFlag = 28;

// A byte that starts a two-byte character wherever text is typed.
constexpr bool IsLeadByte(std::uint8_t byte) {
  return byte < 0x20 || byte == 0x7F || byte >= 0x80;
}

// The code of a one- or two-byte character (a one-byte character is its byte).
std::uint16_t CharacterCode(std::string_view character);

// Characters that may not begin a row and may hang past the wrap column.
bool IsLineEndCharacter(std::string_view character);
// "「" and "（": a row they open starts flush, without the indent.
bool IsOpeningBracket(std::string_view character);

enum class TagKeyword {
  kPicture,     // gra: a picture command
  kNormalText,  // 1
  kLargeText,   // 2
  kColour,      // col n
  kWait,        // wait n
  kVoice,       // voice NAME
  kClearSlots,  // clrb
  kDelay,       // delay n
  kExpression,  // ? EXPR: its value is typed
  kNameSlot,    // $ n: name slot n is typed
  kUnknown,
};

struct InlineTag {
  TagKeyword keyword = TagKeyword::kUnknown;
  std::string_view arguments;  // the tag's text after the keyword
};

// The keyword of a tag's text (between "[" and "]"), matched without regard
// to case in a fixed order, so the first table word the text begins with wins.
InlineTag ParseInlineTag(std::string_view body);

// The decimal digits at the front of `text`: their value (saturating well
// below overflow) and how many there are.
struct LeadingDigits {
  int value = 0;
  int count = 0;
};
LeadingDigits ReadLeadingDigits(std::string_view text);

// A number as script arguments are read: leading blanks, an optional sign,
// then digits up to the first other character; no digits reads as 0.
int ReadArgumentNumber(std::string_view text);

// The value 0-9 of a full-width digit "０"-"９".
std::optional<int> FullWidthDigit(std::uint8_t lead, std::uint8_t trail);

// What a story line holds at a position, as the text step reads it.
enum class TextTokenKind {
  kEndOfLine,
  kPause,        // "%" and its number; 0: the default pause, digits left as text
  kTag,          // "[" up to "]": `text` is the body
  kRuby,         // "<" up to ">": `text` is the ruby
  kPageWait,     // ▼
  kLineWait,     // 〓
  kNewPage,      // ▽
  kNameMark,     // ＄ and the two bytes after it; `number` is the slot, or -1
  kCutLeadByte,  // a lead byte the line's end cuts off: no character
  kCharacter,    // `text` is its one or two bytes
};

struct TextToken {
  TextTokenKind kind = TextTokenKind::kEndOfLine;
  std::string_view text;
  int number = 0;
  std::size_t length = 0;  // bytes of the line it takes up
};

// The token at `pos` of `line` (a line without its NUL); the end of the line
// past its last byte. Never reaches beyond the line.
TextToken ReadTextToken(std::string_view line, std::size_t pos);

}  // namespace vrd::text
