/*
 * Turns the lines of a view definition into a PageSet in one forward pass, and lists a set's
 * pictures by unlock bit. ParsePageSet finds the ":NAME" line, reads the header block, then reads
 * as many page blocks as the header's SET asked for. One line index runs through all of it, so
 * each block has to end exactly where the next begins. PictureList relies on the bit numbers the
 * parser gave out.
 */
#include "engine/modes/view_definition.h"

#include <algorithm>

#include "engine/archive/ascii.h"
#include "engine/modes/data_fields.h"
#include "engine/script/commands.h"

namespace vrd::modes {
namespace {

constexpr int kMaxPageLines = 31;

std::vector<std::string> Fields(std::string_view value) {
  const std::vector<std::string_view> fields = SplitAtCommas(value);
  return {fields.begin(), fields.end()};
}

// A missing field reads as 0, so short lines need no check by the caller.
int Number(const std::vector<std::string>& fields, std::size_t i) {
  return i < fields.size() ? script::ParseCommandNumber(fields[i]) : 0;
}

Rect ParseRect(const std::vector<std::string>& f) {
  return {Number(f, 0), Number(f, 1), Number(f, 2), Number(f, 3)};
}

// An entry number 1-30 as the key, else 0.
int EntryKey(std::string_view key) {
  if (key.empty() || key.front() < '0' || key.front() > '9') return 0;
  const int n = script::ParseCommandNumber(key);
  return n >= 1 && n <= kMaxEntries ? n : 0;
}

bool Skipped(const std::string& line) {
  return line.empty() || line == "{";
}

}  // namespace

bool ParsePageSet(const std::vector<std::string>& raw, std::string_view name, PageSet& set) {
  std::vector<std::string> lines;
  lines.reserve(raw.size());
  // Whole lines are upper-cased, so keys match in either case, and picture, script and caption
  // fields come out upper-cased as well.
  for (const std::string& line : raw) lines.push_back(AsciiUpper(line));
  const std::string header = ":" + AsciiUpper(name);
  std::size_t i = 0;
  while (i < lines.size() && lines[i] != header) ++i;
  // Nothing has been written to set yet, so an unknown name leaves the caller's set as it was.
  if (i == lines.size()) return false;
  ++i;
  set = PageSet{};
  std::string shared_gra;
  int page_count = 0;
  for (; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (Skipped(line)) continue;
    if (line == "}") {
      // Steps past the closing brace, because the page loop goes on from this same index.
      ++i;
      break;
    }
    const std::size_t colon = line.find(':');
    const std::string_view key = std::string_view(line).substr(0, colon);
    const std::vector<std::string> f = Fields(
        colon == std::string::npos ? std::string_view() : std::string_view(line).substr(colon + 1));
    if (key == "TYPE") {
      // The clamp keeps the cast within the four enumerators; a TYPE of 9 becomes MusicPlayer.
      set.kind = static_cast<PageSetKind>(std::clamp(Number(f, 0), 0, 3));
    } else if (key == "PLATE") {
      set.plate = f[0];
    } else if (key == "SET") {
      page_count = std::max(Number(f, 0), 0);
    } else if (key == "THM_SIZE") {
      set.thumb_width = Number(f, 0);
      set.thumb_height = Number(f, 1);
    } else if (key == "NEXT") {
      set.next = ParseRect(f);
    } else if (key == "PREV") {
      set.prev = ParseRect(f);
    } else if (key == "EXIT") {
      set.exit = ParseRect(f);
    } else if (key == "GRA") {
      shared_gra = std::string(line.substr(colon + 1));
    } else if (const int n = EntryKey(key); n != 0) {
      set.positions[static_cast<std::size_t>(n)] = {Number(f, 0), Number(f, 1)};
      set.placed[static_cast<std::size_t>(n)] = true;
    }
  }
  // Runs on across entries and pages: if the first entry has three pictures and the next has two,
  // their first bits are 0 and 3, and the following entry starts at 5. Changing this order would
  // tie saved unlocks to other pictures.
  int bit = 0;
  auto set_gra = [](ViewPage& page, const std::vector<std::string>& f) {
    // Fields past the third are dropped, and names the line doesn't reach keep their earlier
    // value.
    for (std::size_t k = 0; k < page.pictures.size() && k < f.size(); ++k) page.pictures[k] = f[k];
  };
  for (int p = 0; p < page_count; ++p) {
    // A page is added for each one SET promised, even when the lines have run out; it then holds
    // only the shared pictures.
    ViewPage& page = set.pages.emplace_back();
    // The header's GRA goes in first, so that a page's own GRA line can override it.
    if (!shared_gra.empty()) set_gra(page, Fields(shared_gra));
    for (int count = 0; count < kMaxPageLines && i < lines.size(); ++count) {
      const std::string& line = lines[i++];
      if (Skipped(line)) continue;
      if (line == "}") break;
      const std::size_t colon = line.find(':');
      const std::string_view key = std::string_view(line).substr(0, colon);
      const std::vector<std::string> f =
          Fields(colon == std::string::npos ? std::string_view()
                                            : std::string_view(line).substr(colon + 1));
      if (key == "GRA") {
        set_gra(page, f);
        continue;
      }
      const int n = EntryKey(key);
      if (n == 0) continue;
      ViewEntry& entry = page.entries[static_cast<std::size_t>(n)];
      entry.present = true;
      switch (set.kind) {
        case PageSetKind::Pictures:
          for (const std::string& picture : f) {
            // Empty fields are left out before the bits are counted, so they use up no unlock bit.
            if (!picture.empty()) entry.pictures.push_back(picture);
          }
          entry.first_bit = bit;
          bit += static_cast<int>(entry.pictures.size());
          break;
        case PageSetKind::Scenes:
          entry.e_flag = Number(f, 0);
          if (f.size() > 1) entry.script = f[1];
          if (f.size() > 2) entry.caption = f[2];
          break;
        // The music kinds take nothing but the entry's presence from its line.
        default:
          break;
      }
    }
  }
  return true;
}

std::vector<std::string> PictureList(const PageSet& set) {
  std::vector<std::string> list;
  for (const ViewPage& page : set.pages) {
    for (const ViewEntry& entry : page.entries) {
      // An entry without pictures ends at its own first_bit, 0 by default, and so never grows the
      // list. One with first_bit 3 and two pictures grows it to 5 and fills places 3 and 4.
      const std::size_t end = static_cast<std::size_t>(entry.first_bit) + entry.pictures.size();
      if (list.size() < end) list.resize(end);
      std::copy(entry.pictures.begin(), entry.pictures.end(), list.begin() + entry.first_bit);
    }
  }
  return list;
}

}  // namespace vrd::modes
