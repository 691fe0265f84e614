// Line-per-value text files (settings, remembered window size) are read
// through this one splitter.
#pragma once

#include <string_view>
#include <vector>

namespace vrd::platform {

// The lines of `text` as reading it line by line gives them: split at '\n',
// without the '\n'; a last line without one still counts, and nothing follows
// a final '\n'. A '\r' before the '\n' stays for the caller to trim or refuse.
inline std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace vrd::platform
