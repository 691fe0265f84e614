#include "tools/vrdtool/entry_list.h"

namespace vrd::tool {

std::string FormatEntryList(std::span<const ListedEntry> entries,
                            std::span<const std::string> comment) {
  std::string text;
  for (const std::string& line : comment) text += "# " + line + "\n";
  for (const ListedEntry& entry : entries) {
    // Reading takes one carriage return before a line feed as part of the line
    // break; a file whose name ends in one keeps it by ending its line so.
    const bool ends_in_return = !entry.file.empty() && entry.file.back() == '\r';
    text += entry.name + "\t" + entry.file + (ends_in_return ? "\r\n" : "\n");
  }
  return text;
}

Result<std::vector<ListedEntry>> ParseEntryList(std::string_view text, std::string_view source) {
  std::vector<ListedEntry> entries;
  for (std::size_t number = 1; !text.empty(); ++number) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // A list saved with CRLF line breaks reads as one saved with LF: exactly
    // the carriage return of the break goes, any other stays in its name.
    if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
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
