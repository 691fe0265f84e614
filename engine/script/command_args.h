// Reading a command line's arguments.
#pragma once

#include <string_view>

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

}  // namespace vrd::script
