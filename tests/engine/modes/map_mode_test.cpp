/*
 * Checks how map characters are placed and drawn, and how the map and the jealousy meter hand
 * control back to the script. One definition, kMapctrl, serves both the direct calls to
 * ParseMapDefinition and PlaceMap and the full run, where it is stored as the MAPCTRL script. In
 * the full runs a click ends the first sleep, the mode opens, and a variable set after the command
 * shows that the script went on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/modes/map_mode.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/modes/pointer.h"

namespace vrd::modes {
namespace {

// Lines under ":POS" give a location and its x and y. Lines under a town give a character, a
// location, a flag, a script and, if present, a condition. Character 1 has two lines in TOWNA so
// that the condition decides where it goes.
const std::vector<std::string> kMapctrl = {
    ":POS",          "1,100,100",    "2,400,300",    ":TOWNA",       "1,1,10,MEET1,V001==1",
    "1,2,11,MEET1B", "2,2,12,MEET2", "3,2,13,MEET3", "4,2,14,MEET4", "",
    ":TOWNB",        "5,1,15,MEET5", ":END"};

// If the condition holds, character 1 goes to location 1 and its second line is passed over,
// leaving 3 characters at location 2. If not, the second line applies and there are 4.
TEST(MapModeTest, CharactersArePlacedOnceAndSpreadAroundTheirLocation) {
  const MapDefinition def = ParseMapDefinition(kMapctrl);
  EXPECT_EQ(def.positions[2][0], 400);
  EXPECT_EQ(def.positions[3][0], kUnplaced);
  for (const bool first_holds : {false, true}) {
    const PlacedMap map = PlaceMap(def, "towna", [&](std::string_view condition) {
      EXPECT_EQ(condition, "V001==1");
      return first_holds;
    });
    ASSERT_TRUE(map.found);
    EXPECT_FALSE(map.second_background);
    const int location = first_holds ? 1 : 2;
    // Placed entries are numbered from 1, with 0 for a character not on this map, hence the
    // subtraction.
    EXPECT_EQ(def.entries[static_cast<std::size_t>(map.entry[1] - 1)].location, location);
    EXPECT_EQ(map.count[2], first_holds ? 3 : 4);
    EXPECT_EQ(map.entry[5], 0);  // another map's character
  }
  // Three characters at (400, 300) sit at x - 80, x - 8 and x + 64.
  const PlacedMap three = PlaceMap(def, "TOWNA", [](std::string_view) { return true; });
  // A character alone at its location keeps the location's own x. Several stand 72 pixels apart.
  EXPECT_EQ(three.icon[1][0], 100);
  EXPECT_EQ(three.icon[2][0], 320);
  EXPECT_EQ(three.icon[3][0], 392);
  EXPECT_EQ(three.icon[4][0], 464);
  EXPECT_EQ(three.icon[4][1], 300);
  // Hovering goes by the location's own square.
  EXPECT_EQ(MapLocationAt(def, three, 100, 100), 1);
  // The square is 80 pixels wide and high, so (479, 379) is its last point. The next check lies on
  // the first of the three icons but outside the square, and finds nothing.
  EXPECT_EQ(MapLocationAt(def, three, 479, 379), 2);
  EXPECT_EQ(MapLocationAt(def, three, 320, 300), 0);
  const PlacedMap b = PlaceMap(def, "townb", [](std::string_view) { return true; });
  EXPECT_TRUE(b.second_background);
  EXPECT_EQ(b.count[1], 1);
  EXPECT_FALSE(PlaceMap(def, "nowhere", [](std::string_view) { return true; }).found);
}

// Levels 0 and 1 share a picture, and level 5 has none. The names change from P to T above it.
TEST(MapModeTest, JealousyPictureFollowsTheLevel) {
  for (const auto& [value, name] : {std::pair<int, std::string>{0, "TOREN_P04"},
                                    {1, "TOREN_P04"},
                                    {4, "TOREN_P01"},
                                    {5, ""},
                                    {6, "TOREN_T01"},
                                    {12, "TOREN_T04"}}) {
    EXPECT_EQ(JealousyPictureName(value), name) << value;
  }
}

TEST(MapModeTest, ChoosingACharacterCallsItsScriptAndComesBack) {
  std::string mapctrl;
  for (const std::string& line : kMapctrl) mapctrl += line + "\n";
  // V001 is still 0 here, so the conditional line of character 1 fails and four characters share
  // location 2.
  testing::EngineFixture engine({{"MAIN", "*sleep 0\n*map towna\n!V002=1\n*sleep 0"},
                                 {"MEET4", "!V003=4\n*return \n!V003=5"},
                                 {"MAPCTRL", mapctrl}});
  TForm1& form = engine.Start();
  engine.RunUntil(100);
  const std::uint32_t t = engine.platform.TickCount();
  engine.platform.ScheduleClick(t, 10, 10);
  engine.RunUntil(t + 200);
  ASSERT_EQ(form.flags.run_mode, shell::kModeMap);
  EXPECT_TRUE(form.modes.map.jealousy_button_off);
  engine.platform.ScheduleClick(t + 300, 10, 10);  // nothing hovered: nothing happens
  // The point lies within the square of location 2, which starts at (400, 300). The entry placed
  // there last is chosen, so MEET4 runs and flag 14 is set.
  testing::ScheduleMoveAndClick(engine.platform, t + 400, 420, 320);
  engine.RunUntil(t + 1500);
  EXPECT_EQ(form.flags.run_mode, shell::kModeScript);
  EXPECT_TRUE(form.values.f_flags.Test(14));  // the last entry placed there
  // MEET4 returns before its last line, which would have made this 5.
  EXPECT_EQ(form.values.table.V(3), 4);
  EXPECT_EQ(form.values.table.V(2), 1);
  EXPECT_EQ(form.script.call_depth, 0);
  EXPECT_FALSE(form.modes.map.jealousy_button_off);
}

TEST(MapModeTest, JealousyMeterClosesByClickOrByTime) {
  for (const bool timed : {false, true}) {
    testing::EngineFixture engine({{"MAIN", std::string("*sleep 0\n!V910=7\n*yaki") +
                                                (timed ? " 1100" : "") + "\n!V001=1\n*sleep 0"}});
    TForm1& form = engine.Start();
    engine.RunUntil(100);
    const std::uint32_t t = engine.platform.TickCount();
    engine.platform.ScheduleClick(t, 10, 10);
    // At this moment the timed meter, given 1100 ms, must still be open.
    engine.RunUntil(t + 800);
    ASSERT_EQ(form.flags.run_mode, shell::kModeYaki);
    EXPECT_TRUE(form.input.panel_locked);
    if (!timed) {
      // Without a time the meter is still open well past 1100 ms, and the click sent next has to
      // close it.
      engine.RunUntil(t + 5000);
      EXPECT_EQ(form.flags.run_mode, shell::kModeYaki);  // never closes by itself
      engine.platform.ScheduleClick(t + 5000, 10, 10);
    }
    engine.RunUntil(t + 7000);
    EXPECT_EQ(form.flags.run_mode, shell::kModeScript);
    EXPECT_FALSE(form.input.panel_locked);
    EXPECT_EQ(form.values.table.V(1), 1);
  }
}

}  // namespace
}  // namespace vrd::modes
