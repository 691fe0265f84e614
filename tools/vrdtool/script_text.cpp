/*
 * Converts scripts between the UTF-8 text authors edit and the stored form, which is CP932 lines
 * each ended by a NUL and run through NegateBytes. Encoding splits and validates the lines first,
 * converts them in one call, then checks the sizes on the converted bytes; decoding undoes the
 * steps in reverse. Failures name the source and, where one can be singled out, the line. A byte
 * order mark and CRLF line ends are not kept, so a round trip can change the text's bytes.
 */
#include "tools/vrdtool/script_text.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "engine/script/script_codec.h"
#include "platform/text_codec.h"

namespace vrd::tool {
namespace {

struct CodePoint {
  char32_t value = 0;
  std::size_t length = 0;  // 0: not a valid UTF-8 sequence
};

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
CodePoint DecodeUtf8At(std::string_view text, std::size_t at) {
  // Through unsigned char, because a signed char would make bytes from 0x80 up negative and upset
  // the comparisons. The caller must pass a position inside the text.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t value = 0;
  // The smallest value that needs this length; a smaller result is an overlong form. C0 80, for
  // example, decodes to 0, which is below 0x80 and is refused.
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    return {};
  }
  // Must come before the loop, which reads length - 1 bytes after the lead.
  if (at + length > text.size()) return {};
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {};
    // Each following byte adds six bits: E2 82 AC starts at 2, becomes 2 * 64 + 2 = 130, then 130
    // * 64 + 44 = 8364, which is U+20AC.
    value = (value << 6) | (byte(i) & 0x3F);
  }
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {};
  return {value, length};
}

std::string LinePrefix(std::string_view source, std::size_t line_number) {
  return std::string(source) + ": line " + std::to_string(line_number) + ": ";
}

// Explains why one line (already known to be valid UTF-8) has no CP932 form by
// naming its first character that CP932 lacks.
std::string DescribeUnconvertible(std::string_view line) {
  // Relies on valid UTF-8: an invalid sequence has length 0 and the loop would not move on.
  for (std::size_t at = 0; at < line.size();) {
    const CodePoint point = DecodeUtf8At(line, at);
    const std::string_view character = line.substr(at, point.length);
    if (!platform::Utf8ToCp932(character)) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(point.value));
      return "character " + std::string(code) + " \"" + std::string(character) +
             "\" has no CP932 form";
    }
    at += point.length;
  }
  return "text has no CP932 form";
}

// Splits UTF-8 text into lines, each without its line end.
Result<std::vector<std::string_view>> SplitLines(std::string_view text, std::string_view source) {
  std::vector<std::string_view> lines;
  // The lines are views into the text, so it must outlive them. A final line feed adds no empty
  // line: "a\nb\n" and "a\nb" both give two lines.
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Comes before the check for a carriage return below, so that CRLF passes and only a stray one
    // is refused.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t number = lines.size() + 1;
    if (line.find('\0') != std::string_view::npos) {
      return Error{LinePrefix(source, number) + "NUL character (a script line cannot hold one)"};
    }
    if (line.find('\r') != std::string_view::npos) {
      return Error{LinePrefix(source, number) +
                   "carriage return not followed by a line feed (line ends are LF or CRLF)"};
    }
    for (std::size_t at = 0; at < line.size();) {
      const std::size_t length = DecodeUtf8At(line, at).length;
      if (length == 0) {
        return Error{LinePrefix(source, number) + "not valid UTF-8 at byte " +
                     std::to_string(at + 1)};
      }
      at += length;
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

Result<std::vector<std::uint8_t>> EncodeScript(std::string_view utf8_text,
                                               std::string_view source) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (utf8_text.starts_with(kByteOrderMark)) utf8_text.remove_prefix(kByteOrderMark.size());
  auto lines = SplitLines(utf8_text, source);
  if (!lines) return Error{lines.error()};

  // One conversion for the whole text; NUL separators survive it unchanged.
  std::string joined;
  // The extra byte is for the NUL of a last line that has no line feed.
  joined.reserve(utf8_text.size() + 1);
  for (std::string_view line : *lines) {
    joined.append(line);
    joined.push_back('\0');
  }
  std::optional<std::string> cp932 = platform::Utf8ToCp932(joined);
  if (!cp932) {
    // Only after a failure are the lines converted one by one, to find the first one to blame.
    for (std::size_t i = 0; i < lines->size(); ++i) {
      if (!platform::Utf8ToCp932((*lines)[i])) {
        return Error{LinePrefix(source, i + 1) + DescribeUnconvertible((*lines)[i])};
      }
    }
    return Error{std::string(source) + ": text has no CP932 form"};
  }

  std::size_t line_start = 0;
  for (std::size_t i = 0; i < lines->size(); ++i) {
    // Succeeds for each line, because every line was joined with a NUL behind it and SplitLines
    // refuses a NUL inside one. The i-th piece is therefore the i-th line, and its length is in
    // CP932 bytes, not UTF-8 bytes.
    const std::size_t line_end = cp932->find('\0', line_start);
    const std::size_t length = line_end - line_start;
    if (length > kMaxScriptLineBytes) {
      return Error{LinePrefix(source, i + 1) + "is " + std::to_string(length) +
                   " bytes in CP932; a script line holds at most " +
                   std::to_string(kMaxScriptLineBytes)};
    }
    line_start = line_end + 1;
  }
  // This size includes the NUL that ends each line.
  if (cp932->size() > kMaxScriptBytes) {
    return Error{std::string(source) + ": script is " + std::to_string(cp932->size()) +
                 " bytes once stored; a script holds at most " + std::to_string(kMaxScriptBytes)};
  }
  std::vector<std::uint8_t> stored(cp932->begin(), cp932->end());
  script::NegateBytes(stored);
  return stored;
}

Result<std::string> DecodeScript(std::span<const std::uint8_t> stored, std::string_view source) {
  std::string cp932(stored.begin(), stored.end());
  script::NegateBytes(std::span(reinterpret_cast<std::uint8_t*>(cp932.data()), cp932.size()));
  std::optional<std::string> utf8 = platform::Cp932ToUtf8(cp932);
  if (!utf8) {
    std::size_t line_number = 1;
    for (std::size_t start = 0; start < cp932.size(); ++line_number) {
      // The last line may lack its NUL; find then gives npos, which min turns into the end of the
      // text.
      const std::size_t end = std::min(cp932.find('\0', start), cp932.size());
      // Leaves before the loop's increment, so line_number still names the line that failed.
      if (!platform::Cp932ToUtf8(std::string_view(cp932).substr(start, end - start))) break;
      start = end + 1;
    }
    return Error{LinePrefix(source, line_number) + "not valid CP932 text"};
  }
  // A NUL byte never occurs inside a multi-byte UTF-8 or CP932 character.
  std::replace(utf8->begin(), utf8->end(), '\0', '\n');
  return std::move(*utf8);
}

}  // namespace vrd::tool
