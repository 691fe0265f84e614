// Reading a command line's arguments.
#pragma once

#include <string_view>
#include <vector>

namespace vrd::script {

// `text` from `offset` on (empty when the text is shorter).
inline std::string_view TextFrom(std::string_view text, std::size_t offset) {
  return offset < text.size() ? text.substr(offset) : std::string_view{};
}

// The arguments after the one separator character that some words without a
// trailing blank ("clrb", "map", "viewer") are followed by.
inline std::string_view AfterSeparator(std::string_view arguments) {
  return TextFrom(arguments, 1);
}

inline std::string_view TrimLeadingBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

// Splits "a,b,c" at commas into at most `count` fields; the last field keeps
// any further commas.
inline std::vector<std::string_view> SplitFields(std::string_view text, std::size_t count) {
  std::vector<std::string_view> fields;
  while (fields.size() + 1 < count) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) break;
    fields.push_back(text.substr(0, comma));
    text.remove_prefix(comma + 1);
  }
  fields.push_back(text);
  return fields;
}

}  // namespace vrd::script
