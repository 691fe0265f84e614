// Reading a command line's arguments.
#pragma once

#include <string_view>

#include "engine/script/script_state.h"

namespace vrd::script {

// The current line from `offset` on (empty when the line is shorter).
inline std::string_view CommandArguments(const ScriptState& state, std::size_t offset) {
  const std::string_view line = state.Line();
  return offset < line.size() ? line.substr(offset) : std::string_view{};
}

inline std::string_view TrimLeadingBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

}  // namespace vrd::script
