// The comma-separated fields of a line of the modes' data scripts.
#pragma once

#include <string_view>
#include <vector>

namespace vrd::modes {

// Every field of `text` split at its commas (one field when there is none).
inline std::vector<std::string_view> SplitAtCommas(std::string_view text) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t comma = text.find(',');
    fields.push_back(text.substr(0, comma));
    if (comma == std::string_view::npos) return fields;
    text.remove_prefix(comma + 1);
  }
}

}  // namespace vrd::modes
