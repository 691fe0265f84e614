#include "engine/persist/global_data.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <random>
#include <set>

#include "engine/archive/bytes.h"
#include "engine/persist/recollection_file.h"
#include "engine/shell/tform1.h"
#include "platform/problem_log.h"
#include "tests/engine/persist/persist_fixture.h"
#include "tests/platform/file_size_limit.h"

namespace vrd::persist {
namespace {

using testing::Bytes;
using testing::SceneGame;

// A bit of the player-wide data, by its place in "save0.dat".
using GlobalBit = std::size_t;

bool BitSet(const Bytes& bytes, GlobalBit bit) {
  return bytes.size() == kGlobalFileSize && (bytes[bit / 8] >> (bit % 8) & 1) != 0;
}

// After any sequence of play, saves, loads, damaged files and restarts, no
// bit that was ever set is clear: not in memory and not in "save0.dat".
TEST(GlobalDataTest, MergeNeverClearsABitThatWasSet) {
  SceneGame game;
  game.StartAtText();
  std::set<GlobalBit> ever;
  std::mt19937 random(2026);
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  std::set<int> saved_slots;
  constexpr int kSteps = 150;
  for (int step = 0; step < kSteps; ++step) {
    TForm1& form = *game.form;
    const std::filesystem::path folder = form.persist.folder;
    switch (pick(6)) {
      case 0: {  // play: a passage read, a picture or scene unlocked, an E flag
        const int n = pick(2000);
        switch (pick(4)) {
          case 0: {
            const int mark = pick(80001);
            auto& byte = form.values.read_marks[static_cast<std::size_t>(mark >> 3)];
            byte = static_cast<std::uint8_t>(byte | 1u << (mark & 7));
            ever.insert(640 * 8 + static_cast<std::size_t>(mark));
            break;
          }
          case 1:
            form.values.gallery_unlocks.Set(n);
            ever.insert(128 * 8 + static_cast<std::size_t>(n));
            break;
          case 2:
            form.values.recollection_unlocks.Set(n);
            ever.insert(384 * 8 + static_cast<std::size_t>(n));
            break;
          default:
            form.values.e_flags.Set(n % 1024);
            ever.insert(static_cast<std::size_t>(n % 1024));
            break;
        }
        break;
      }
      case 1: {
        const int slot = 1 + pick(3);
        if (SaveSlot(form, slot, true)) saved_slots.insert(slot);
        break;
      }
      case 2:
        if (!saved_slots.empty()) {
          LoadSlot(form,
                   *std::next(saved_slots.begin(), pick(static_cast<int>(saved_slots.size()))),
                   true);
        }
        break;
      case 3: {  // one of the two files damaged or gone, then a restart
        const std::filesystem::path victim =
            folder / (pick(2) == 0 ? kGlobalFileName : kGlobalBackupName);
        const int damage = pick(3);
        const auto length = static_cast<std::uintmax_t>(pick(static_cast<int>(kGlobalFileSize)));
        game.Restart([&] {
          if (damage == 0) std::filesystem::remove(victim);
          if (damage == 1) std::filesystem::resize_file(victim, length);
          if (damage == 2) testing::WriteFile(victim, Bytes(kGlobalFileSize + 1, 0xFF));
        });
        break;
      }
      case 4:
        game.Restart();
        break;
      default:
        MergeGlobalData(form);
        break;
    }
    const Bytes memory = GlobalBytes(*game.form);
    const Bytes on_disk =
        platform::ReadWholeFile(game.form->persist.folder / kGlobalFileName).value_or(Bytes{});
    for (GlobalBit bit : ever) {
      ASSERT_TRUE(BitSet(memory, bit)) << "step " << step << " bit " << bit;
      // Every path through a step above ends in a merge except plain play.
      if (BitSet(on_disk, bit)) continue;
      MergeGlobalData(*game.form);
      ASSERT_TRUE(BitSet(
          platform::ReadWholeFile(game.form->persist.folder / kGlobalFileName).value_or(Bytes{}),
          bit))
          << "step " << step << " bit " << bit;
    }
  }
}

TEST(GlobalDataTest, GameClearCountsAndSetsE999OnDisk) {
  SceneGame game;
  TForm1& form = game.StartAtText();
  CommandGameClear(form);
  CommandGameClear(form);
  EXPECT_EQ(form.settings.ReadInteger(platform::kGameKey, "Clear", 0), 2);
  EXPECT_EQ(form.values.table.S(sys::kClearCount), 2);
  const Bytes on_disk =
      platform::ReadWholeFile(form.persist.folder / kGlobalFileName).value_or(Bytes{});
  EXPECT_TRUE(BitSet(on_disk, 999));
  form.values.table.G(4) = 12;
  SaveGlobalData(form);
  EXPECT_EQ(form.settings.ReadInteger(platform::kGameKey, "GV04", 0), 12);
  TForm1& again = game.Restart();
  EXPECT_EQ(again.values.table.G(4), 12);
  EXPECT_EQ(again.values.table.S(sys::kClearCount), 2);
}

// The record slots reach "kaiso.dat" in its layout at the merge and come back
// at the next start. A damaged file is refused and the player told; the
// playlists start empty and the next merge writes a whole file again.
TEST(GlobalDataTest, RecordSlotsAreKeptInTheRecollectionFile) {
  SceneGame game;
  TForm1& form = game.StartAtText();
  const std::filesystem::path path = form.persist.folder / kRecollectionFileName;
  EXPECT_EQ(platform::ReadWholeFile(path).value_or(Bytes{}), Bytes(kRecollectionFileSize, 0));
  modes::RecordSlots& slots = form.modes.recollection.slots;
  slots.playlists[0][0] = 3;
  slots.playlists[0][1] = 7;
  for (int i = 0; i < modes::kPlaylistPlaces; ++i) slots.playlists[9][i] = 1970 + i;
  slots.names[1] = "A";
  const modes::RecordSlots kept = slots;
  SaveGlobalData(form);
  const Bytes file = platform::ReadWholeFile(path).value_or(Bytes{});
  ASSERT_EQ(file.size(), kRecollectionFileSize);
  EXPECT_EQ(ReadLe32s(file, 0), 3);
  EXPECT_EQ(ReadLe32s(file, 4), 7);
  EXPECT_EQ(ReadLe32s(file, (9 * 50 + 29) * 4), 1999);
  EXPECT_EQ(file[2000 + 64], 'A');
  EXPECT_EQ(file[2000 + 65], 0);
  const modes::RecordSlots& again = game.Restart().modes.recollection.slots;
  EXPECT_EQ(again.playlists, kept.playlists);
  EXPECT_EQ(again.names, kept.names);

  auto word = [](std::size_t slot, std::size_t index, std::int32_t value) {
    return [=](Bytes& damaged) {
      WriteLe32(damaged.data() + (slot * 50 + index) * 4, static_cast<std::uint32_t>(value));
    };
  };
  const struct {
    const char* what;
    std::function<void(Bytes&)> damage;
  } cases[] = {
      {"one byte short", [](Bytes& damaged) { damaged.pop_back(); }},
      {"one byte long", [](Bytes& damaged) { damaged.push_back(0); }},
      {"scene beyond the unlock set", word(0, 2, 2000)},
      {"negative scene", word(0, 0, -1)},
      {"gap in a playlist", word(0, 5, 4)},
      {"unused word in use", word(1, 30, 4)},
      {"name without its end", [](Bytes& damaged) { std::fill_n(&damaged[2000], 64, 'x'); }},
  };
  for (const auto& c : cases) {
    Bytes damaged = file;
    c.damage(damaged);
    const std::size_t boxes = game.platform.MessageBoxes().size();
    const TForm1& restarted = game.Restart([&] { testing::WriteFile(path, damaged); });
    EXPECT_EQ(restarted.modes.recollection.slots.playlists, modes::RecordSlots{}.playlists)
        << c.what;
    EXPECT_EQ(game.platform.MessageBoxes().size(), boxes + 1) << c.what;
    EXPECT_EQ(platform::ReadWholeFile(path).value_or(Bytes{}), Bytes(kRecollectionFileSize, 0))
        << c.what;
    EXPECT_EQ(platform::ReadWholeFile(path.string() + kDamagedSuffix).value_or(Bytes{}), damaged)
        << c.what;
  }
}

// A write of the player-wide data that fails is told once in the window and
// on standard error; what is in memory stays.
TEST(GlobalDataTest, FailedWriteIsToldOnce) {
  platform::ResetReportedProblems();
  SceneGame game;
  TForm1& form = game.StartAtText();
  const std::size_t boxes = game.platform.MessageBoxes().size();
  for (int attempt = 0; attempt < 3; ++attempt) {
    form.values.e_flags.Set(attempt);
    platform::FileSizeLimit limit(100);
    MergeGlobalData(form);
  }
  EXPECT_EQ(game.platform.MessageBoxes().size(), boxes + 1);
  EXPECT_TRUE(form.values.e_flags.Test(2));
  MergeGlobalData(form);
  EXPECT_TRUE(
      BitSet(platform::ReadWholeFile(form.persist.folder / kGlobalFileName).value_or(Bytes{}), 2));
  platform::ResetReportedProblems();
}

// Where saves go: beside the archives, else under the user's data folder
// (a game folder that cannot take a "save" folder), else the chosen one.
TEST(GlobalDataTest, SaveFolderFallsBackToTheUsersDataFolder) {
  testing::TempFolder data_home;
  ::setenv("XDG_DATA_HOME", data_home.path().c_str(), 1);
  {
    SceneGame game;
    testing::WriteFile(game.folder / "save", Bytes{1});  // a file where the folder would be
    TForm1& form = game.StartAtText();
    EXPECT_EQ(form.persist.folder,
              data_home.path() / "vrd" / game.folder.path().filename() / "save");
    ASSERT_TRUE(SaveSlot(form, 1, true));
    EXPECT_TRUE(std::filesystem::is_regular_file(form.persist.folder / "save01.dat"));
    EXPECT_TRUE(std::filesystem::is_regular_file(form.persist.folder / kGlobalFileName));
  }
  {
    SceneGame game;
    EXPECT_EQ(game.StartAtText().persist.folder, game.folder / "save");
  }
  {
    SceneGame game;
    game.form = std::make_unique<TForm1>(game.platform, game.settings, game.folder.path());
    game.form->persist.save_dir_override = data_home / "chosen";
    game.form->FormCreate();
    EXPECT_TRUE(std::filesystem::is_regular_file(data_home / "chosen" / kRecollectionFileName));
  }
  ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace vrd::persist
