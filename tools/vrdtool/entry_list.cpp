#include "tools/vrdtool/entry_list.h"

namespace vrd::tool {

std::string FormatEntryList(std::span<const ListedEntry> entries,
                            std::span<const std::string> comment) {
  std::string text;
  for (const std::string& line : comment) text += "# " + line + "\n";
  for (const ListedEntry& entry : entries) text += entry.name + "\t" + entry.file + "\n";
  return text;
}

Result<std::vector<ListedEntry>> ParseEntryList(std::string_view text, std::string_view source) {
  std::vector<ListedEntry> entries;
  for (std::size_t number = 1; !text.empty(); ++number) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) {
      if (line.empty() || line.front() == '#') continue;
      return Error{std::string(source) + ": line " + std::to_string(number) +
                   ": expected NAME<TAB>FILE"};
    }
    const std::string_view file = line.substr(tab + 1);
    if (tab == 0 || file.empty() || file.find('\t') != std::string_view::npos) {
      return Error{std::string(source) + ": line " + std::to_string(number) +
                   ": expected one non-empty NAME, a TAB and one non-empty FILE"};
    }
    entries.push_back({std::string(line.substr(0, tab)), std::string(file)});
  }
  return entries;
}

}  // namespace vrd::tool
