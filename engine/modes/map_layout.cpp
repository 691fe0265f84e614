/*
 * Turns the lines of a map definition into positions and entries, then works out for one named map
 * which character stands where. PlaceMap picks from the parsed entries by header and condition,
 * and MapLocationAt tests a point against the result. A PlacedMap refers to entries by index, so
 * it is valid only with the definition it was made from.
 */
#include "engine/modes/map_layout.h"

#include "engine/archive/ascii.h"
#include "engine/modes/data_fields.h"
#include "engine/script/commands.h"

namespace vrd::modes {
namespace {

constexpr int kMaxLines = 1000;
constexpr int kSpreadStart = 40;
constexpr int kIconSpacing = 72;

// A missing field reads as 0, so a short line still parses; PlaceMap drops it later if its
// character or location is 0.
int Field(const std::vector<std::string_view>& f, std::size_t i) {
  return i < f.size() ? script::ParseCommandNumber(f[i]) : 0;
}

bool InRange(int n, int last) {
  return n >= 1 && n <= last;
}

}  // namespace

MapDefinition ParseMapDefinition(const std::vector<std::string>& raw) {
  MapDefinition def;
  for (auto& p : def.positions) p = {kUnplaced, kUnplaced};
  for (const std::string& line : raw) {
    if (line.empty()) continue;
    if (static_cast<int>(def.lines.size()) == kMaxLines) break;
    def.lines.push_back(AsciiUpper(line));
  }
  std::size_t i = 0;
  if (!def.lines.empty() && def.lines[0] == ":POS") {
    for (i = 1; i < def.lines.size() && !def.lines[i].starts_with(':'); ++i) {
      const auto f = SplitAtCommas(def.lines[i]);
      const int n = Field(f, 0);
      if (n >= 0 && n <= kMapLocations) {
        def.positions[static_cast<std::size_t>(n)] = {Field(f, 1), Field(f, 2)};
      }
    }
  }
  for (; i < def.lines.size(); ++i) {
    const std::string& line = def.lines[i];
    if (line == ":END") break;
    if (line.starts_with(':')) continue;
    const auto f = SplitAtCommas(line);
    // The fields are views into the line, so the condition can run from the fifth field to the
    // end, commas included: 2,5,120,TOWN,A,B gives script TOWN and condition A,B.
    MapEntry entry{
        static_cast<int>(i),
        Field(f, 0),
        Field(f, 1),
        Field(f, 2),
        f.size() > 3 ? std::string(f[3]) : std::string(),
        f.size() > 4 ? std::string(line.substr(static_cast<std::size_t>(f[4].data() - line.data())))
                     : std::string()};
    def.entries.push_back(std::move(entry));
  }
  return def;
}

PlacedMap PlaceMap(const MapDefinition& def, std::string_view name,
                   const std::function<bool(std::string_view)>& condition_holds) {
  PlacedMap map;
  const std::string header = ":" + AsciiUpper(name);
  std::size_t at = 0;
  while (at < def.lines.size() && def.lines[at] != header) ++at;
  if (at == def.lines.size()) return map;
  map.found = true;
  map.second_background = name.empty() || AsciiUpper(name.back()) != 'A';
  for (std::size_t e = 0; e < def.entries.size(); ++e) {
    const MapEntry& entry = def.entries[e];
    if (entry.line <= static_cast<int>(at)) continue;
    // The next header ends the map.
    bool past = false;
    // An entry belongs to this map only if no header lies between them. Entries are in line order,
    // so the first one beyond another header ends the search.
    for (std::size_t l = at + 1; l < static_cast<std::size_t>(entry.line); ++l) {
      if (def.lines[l].starts_with(':')) {
        past = true;
        break;
      }
    }
    if (past) break;
    if (!InRange(entry.character, kMapCharacters) || !InRange(entry.location, kMapLocations)) {
      continue;
    }
    const auto c = static_cast<std::size_t>(entry.character);
    if (map.entry[c] != 0) continue;
    if (!entry.condition.empty() && !condition_holds(entry.condition)) continue;
    const auto l = static_cast<std::size_t>(entry.location);
    map.entry[c] = static_cast<int>(e) + 1;
    map.icon[c] = def.positions[l];
    ++map.count[l];
    map.location_entry[l] = static_cast<int>(e) + 1;
  }
  for (int l = 1; l <= kMapLocations; ++l) {
    const int f = map.count[static_cast<std::size_t>(l)];
    if (f <= 1) continue;
    // Two characters sharing x land at x-40 and x+32, three at x-80, x-8 and x+64, the lowest
    // character number leftmost.
    int shift = kSpreadStart - kSpreadStart * f;
    for (int c = 1; c <= kMapCharacters; ++c) {
      const int e = map.entry[static_cast<std::size_t>(c)];
      if (e == 0 || def.entries[static_cast<std::size_t>(e - 1)].location != l) continue;
      map.icon[static_cast<std::size_t>(c)][0] += shift;
      shift += kIconSpacing;
    }
  }
  return map;
}

// Tests the location's own square, not the spread icons, with the right and bottom edges excluded:
// a position of 100 covers 100 to 179. An unplaced location covers -100 to -21, so no point on the
// screen hits it.
int MapLocationAt(const MapDefinition& def, const PlacedMap& map, int x, int y) {
  for (int l = 1; l <= kMapLocations; ++l) {
    if (map.count[static_cast<std::size_t>(l)] == 0) continue;
    const auto& p = def.positions[static_cast<std::size_t>(l)];
    if (x >= p[0] && x < p[0] + kIconSize && y >= p[1] && y < p[1] + kIconSize) return l;
  }
  return 0;
}

}  // namespace vrd::modes
