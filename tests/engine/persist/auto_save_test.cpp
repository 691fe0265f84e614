/*
 * Plays short scripts to check when the engine saves by itself, which file each save goes into and
 * how those saves are offered back. A choice or the closing of the game triggers a save, and the
 * files are reused in rotation. Each save carries a sequence number in its comment, and listings
 * put the highest first. The tests recognise a save by the value its script gave V1 or V5
 * beforehand.
 */
#include "engine/persist/auto_save.h"

#include <gtest/gtest.h>

#include "engine/archive/bytes.h"
#include "engine/persist/save_dialog.h"
#include "engine/persist/slot_layout.h"
#include "tests/engine/persist/persist_fixture.h"

namespace vrd::persist {
namespace {

using testing::Bytes;

// In play from the start; seven choices in a row, each after a value that
// tells them apart.
std::string SevenChoices() {
  std::string script = "!S000=0\n";
  for (int i = 1; i <= 7; ++i) {
    script += "!V001=" + std::to_string(i) + "\n*select\n{a\n!V002=1\n{b\n!V002=2\n}\n";
  }
  return script;
}

std::vector<int> Sequences(const TForm1& form) {
  std::vector<int> sequences;
  for (const AutoSlotInfo& save : ListAutoSlots(form)) sequences.push_back(save.sequence);
  return sequences;
}

TEST(AutoSaveTest, EveryChoiceSavesIntoTheOldestAutomaticSlotAndLoadsBack) {
  testing::EngineFixture game({{"MAIN", SevenChoices()}});
  TForm1& form = game.Start();
  game.Run(30000);
  // Saves 1 to 5 fill auto01.dat to auto05.dat, the sixth goes back to auto01.dat and the seventh
  // to auto02.dat, so the newest save is in the second file and not in the last.
  ASSERT_EQ(form.values.table.V(1), 7);
  // Five files in rotation: the sixth and seventh choices replaced the oldest.
  EXPECT_EQ(Sequences(form), (std::vector<int>{7, 6, 5, 4, 3}));
  EXPECT_EQ(ListAutoSlots(form).front().slot, kFirstAutoSlot + 1);  // auto02.dat
  for (int file = 1; file <= kAutoSlotCount; ++file) {
    char name[16];
    std::snprintf(name, sizeof name, "auto%02d.dat", file);
    EXPECT_EQ(std::filesystem::file_size(form.persist.folder / name), kSlotFileSize) << name;
  }
  // The player's slots and the remembered last slot are left alone.
  EXPECT_FALSE(std::filesystem::exists(SlotPath(form, 1)));
  EXPECT_EQ(form.settings.Read(platform::kGameKey, "LastSaveSlot"), std::nullopt);

  // The one before the newest waits at the sixth choice once loaded.
  const int second_newest = ListAutoSlots(form)[1].slot;
  ASSERT_EQ(LoadSlot(form, second_newest, true), LoadResult::Loaded);
  EXPECT_EQ(form.values.table.V(1), 6);
  // V1 is set just before its choice, so it would become 7 if play went past the sixth. It must
  // still be 6 after half a second, with the choice waiting for an answer.
  game.RunUntil(game.platform.TickCount() + 500);
  EXPECT_NE(form.flags.choice_wait, shell::kChoiceNone);
  EXPECT_EQ(form.values.table.V(1), 6);
}

TEST(AutoSaveTest, NoneWhenSwitchedOffOrWhereThePlayerCouldNotSave) {
  const struct {
    const char* what;
    int auto_save;
    const char* game_state;
  } cases[] = {
      {"switched off", 0, "0"},
      {"on the title", 1, "3"},
      {"saving barred", 1, "1"},
  };
  for (const auto& c : cases) {
    testing::EngineFixture game(
        {{"MAIN", std::string("!S000=") + c.game_state + "\n*select\n{a\n{b\n}\n*sleep 0\n"}});
    // The setting has to be in place before the engine starts. Each case then passes both
    // occasions for a save, the choice and the close, and must leave no file at either.
    game.settings.WriteInteger(platform::kGameKey, "AutoSave", c.auto_save);
    TForm1& form = game.Start();
    game.Run(5000);
    game.platform.QueueMessageBoxAnswer(platform::MessageResult::Ok);
    form.Close();
    EXPECT_TRUE(form.Closed()) << c.what;
    EXPECT_TRUE(ListAutoSlots(form).empty()) << c.what;
  }
}

TEST(AutoSaveTest, ClosingSavesWhereverPlayStands) {
  for (const bool asked : {true, false}) {
    // The script has no choice, so the one save found afterwards comes from the close. It is made
    // while the text waits for the player, which the stored wait kind shows.
    testing::EngineFixture game({{"MAIN", "!S000=0\n!V005=42\n*win_open\nHello\n=\n"}});
    TForm1& form = game.Start();
    game.Run(3000);
    if (asked) {
      game.platform.QueueMessageBoxAnswer(platform::MessageResult::Ok);
      form.Close();
    } else {
      form.CloseWithoutAsking();  // SIGTERM, SIGHUP, the session ending
    }
    ASSERT_TRUE(form.Closed());
    const std::vector<AutoSlotInfo> saves = ListAutoSlots(form);
    ASSERT_EQ(saves.size(), 1u) << asked;
    const Bytes file = platform::ReadWholeFile(SlotPath(form, saves[0].slot)).value_or(Bytes{});
    ASSERT_EQ(RefuseSlot(file), std::nullopt);
    EXPECT_NE(StateWord(file, kWordWaitKind), shell::kWaitNone) << asked;
    // Variables are stored as 4-byte little-endian words, so V5 lies 20 bytes into their block.
    EXPECT_EQ(ReadLe32s(file, kVariablesOffset + 5 * 4), 42) << asked;
  }
}

TEST(AutoSaveTest, TheDialogListsThemNewestFirstToLoadButNotToSaveInto) {
  testing::EngineFixture game({{"MAIN", SevenChoices()}});
  TForm1& form = game.Start();
  game.Run(30000, 0, {1, 1, 2});
  const std::vector<AutoSlotInfo> saves = ListAutoSlots(form);
  ASSERT_EQ(saves.size(), 5u);

  TForm9 load(form, DialogMode::Load);
  const auto& rows = load.list().rows();
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(kLastSlot + kAutoSlotCount));
  for (int i = 0; i < kAutoSlotCount; ++i) {
    // Automatic saves follow the player's kLastSlot rows. Their labels count from the newest, not
    // by file name: after seven choices the first label stands for auto02.dat.
    const SlotRow& row = rows[static_cast<std::size_t>(kLastSlot + i)];
    EXPECT_EQ(row.slot, saves[static_cast<std::size_t>(i)].slot) << i;
    EXPECT_EQ(row.cells[0], platform::Utf8ToCp932Lossy("オート") + std::to_string(i + 1));
    EXPECT_TRUE(row.saved);
  }
  load.SelectRow(kLastSlot);
  EXPECT_FALSE(load.comment_enabled());
  EXPECT_EQ(load.preview().width, kThumbnailWidth);
  load.RunButton1();
  EXPECT_TRUE(load.closing());
  load.Finish();
  EXPECT_EQ(form.values.table.V(1), 7);

  TForm9 save(form, DialogMode::Save);
  save.SelectRow(kLastSlot + 1);
  save.RunButton1();
  EXPECT_FALSE(save.closing());
  save.Finish();
  // An unchanged list shows that neither the load nor the attempt to save added, replaced or
  // renumbered an automatic save.
  EXPECT_EQ(Sequences(form), (std::vector<int>{7, 6, 5, 4, 3}));
}

// A run that ended without removing its marker was killed or crashed: the
// next start offers the newest automatic save.
TEST(AutoSaveTest, AfterAnUncleanEndTheNextStartOffersTheNewest) {
  testing::EngineFixture game({{"MAIN", SevenChoices()}});
  TForm1& form = game.Start();
  // MarkRunStarted leaves the marker behind and returns whether one was already there. The first
  // call finds none, the second finds the first call's, and after MarkRunEnded there is none
  // again.
  EXPECT_FALSE(MarkRunStarted(form));
  EXPECT_TRUE(MarkRunStarted(form));
  MarkRunEnded(form);
  EXPECT_FALSE(MarkRunStarted(form));
  game.Run(30000);
  const int newest = ListAutoSlots(form).front().slot;
  for (const auto answer : {platform::MessageResult::No, platform::MessageResult::Yes}) {
    // Clearing V1 on each pass means that a 7 can come only from the loaded save, while a refusal
    // has to leave the 0 alone.
    form.values.table.V(1) = 0;
    const std::size_t boxes = game.platform.MessageBoxes().size();
    game.platform.QueueMessageBoxAnswer(answer);
    const std::optional<int> loaded = OfferToContinue(form);
    ASSERT_EQ(game.platform.MessageBoxes().size(), boxes + 1);
    if (answer == platform::MessageResult::Yes) {
      EXPECT_EQ(loaded, newest);
      EXPECT_EQ(form.values.table.V(1), 7);
    } else {
      EXPECT_EQ(loaded, std::nullopt);
      EXPECT_EQ(form.values.table.V(1), 0);
    }
  }
}

TEST(AutoSaveTest, TheNumberInTheCommentOrdersThem) {
  EXPECT_EQ(AutoSequence(AutoComment(12)), 12);
  // Zero means that the comment is not an automatic one. A bare number does not count, nor does a
  // valid comment with anything added at its end, so a player's own comment such as "12" is not
  // taken for a sequence.
  for (const char* other : {"", "Quick Save", "12"}) EXPECT_EQ(AutoSequence(other), 0) << other;
  EXPECT_EQ(AutoSequence(AutoComment(3) + "x"), 0);
}

}  // namespace
}  // namespace vrd::persist
