#include "tools/vrdtool/entry_list.h"

#include <gtest/gtest.h>

namespace vrd::tool {
namespace {

std::string Entries(const Result<std::vector<ListedEntry>>& parsed) {
  if (!parsed) return "error: " + parsed.error();
  std::string out;
  for (const ListedEntry& entry : parsed.value()) out += "[" + entry.name + "|" + entry.file + "]";
  return out;
}

// A list with CRLF line breaks reads as one with LF; only the carriage return
// of a line break goes, so no name or file changes without a word.
TEST(EntryListTest, LineBreaksAreLfOrCrlfAndNamesKeepTheirOtherBytes) {
  const struct {
    const char* text;
    const char* entries;
  } cases[] = {
      {"# c\nA\ta.txt\nB\tb\n", "[A|a.txt][B|b]"},
      {"# c\r\nA\ta.txt\r\n\r\nB\tb\r\n", "[A|a.txt][B|b]"},
      {"A\ta.txt\r\nB\tb", "[A|a.txt][B|b]"},
      {"A\ta\r\r\n", "[A|a\r]"},  // the line break's return, and one of the name's
      {"A\ta\r", "[A|a\r]"},      // no line break after it: the name's own
      {"A\r\ta\n", "[A\r|a]"},
      {"A\n", "error: list: line 1: expected NAME<TAB>FILE"},
  };
  for (const auto& c : cases) EXPECT_EQ(Entries(ParseEntryList(c.text, "list")), c.entries);
  // What is written reads back the same, returns at the ends of names too.
  const std::vector<ListedEntry> written = {{"A", "a\r"}, {"B\r", "b"}, {"C", "c"}};
  const std::vector<std::string> comment = {"comment"};
  EXPECT_EQ(Entries(ParseEntryList(FormatEntryList(written, comment), "list")),
            "[A|a\r][B\r|b][C|c]");
}

}  // namespace
}  // namespace vrd::tool
