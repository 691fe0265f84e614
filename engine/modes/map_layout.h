// The definition "mapctrl" and where a map places its characters.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vrd::modes {

inline constexpr int kMapCharacters = 6;
inline constexpr int kMapLocations = 13;
inline constexpr int kIconSize = 80;
inline constexpr int kUnplaced = -100;

struct MapEntry {
  int line = 0;  // the entry's line number within the definition
  int character = 0;
  int location = 0;
  int flag = 0;
  std::string script;
  std::string condition;
};

struct MapDefinition {
  std::array<std::array<int, 2>, kMapLocations + 1> positions{};  // x, y of each location
  std::vector<std::string> lines;  // upper-cased, empty lines dropped
  std::vector<MapEntry> entries;   // every entry line, in order
};

MapDefinition ParseMapDefinition(const std::vector<std::string>& raw);

struct PlacedMap {
  bool found = false;
  bool second_background = false;               // "amapb" unless the name ends in "A"
  std::array<int, kMapCharacters + 1> entry{};  // index into entries + 1; 0 none
  std::array<std::array<int, 2>, kMapCharacters + 1> icon{};
  std::array<int, kMapLocations + 1> count{};
  std::array<int, kMapLocations + 1> location_entry{};  // entry + 1 of the last placed there
};

// Places the characters of map `name`: the first entry of a character whose
// condition holds wins; characters sharing a location are spread 72 pixels
// apart around it.
PlacedMap PlaceMap(const MapDefinition& definition, std::string_view name,
                   const std::function<bool(std::string_view)>& condition_holds);

// The first location holding a character whose icon square contains the
// point, or 0.
int MapLocationAt(const MapDefinition& definition, const PlacedMap& map, int x, int y);

}  // namespace vrd::modes
