#include "engine/persist/save_dialog.h"

#include <gtest/gtest.h>

#include "engine/persist/slot_layout.h"
#include "engine/persist/thumbnail.h"
#include "tests/engine/persist/persist_fixture.h"

namespace vrd::persist {
namespace {

using platform::DialogAction;
using Kind = platform::DialogAction::Kind;
using testing::Bytes;
using testing::SceneGame;

std::string Cp932(std::string_view utf8) {
  return platform::Utf8ToCp932Lossy(utf8);
}

DialogAction Act(Kind kind, std::string_view label_utf8 = {}, int number = 0,
                 std::string_view text_utf8 = {}) {
  DialogAction action;
  action.kind = kind;
  action.label = Cp932(label_utf8);
  action.number = number;
  action.text = Cp932(text_utf8);
  return action;
}

DialogAction Key(platform::Key key) {
  DialogAction action;
  action.kind = Kind::PressKey;
  action.key = key;
  return action;
}

std::vector<int> SlotOrder(const SlotList& list) {
  std::vector<int> order;
  for (const SlotRow& row : list.rows()) order.push_back(row.slot);
  return order;
}

// A click on a column sorts it ascending, the next descending, the third
// ascending again; empty slots (" 未登録") come before saved ones ascending.
TEST(SlotListTest, ColumnClicksCycleAscendingDescending) {
  std::vector<std::optional<SlotSummary>> summaries(kLastSlot);
  summaries[4] = SlotSummary{"2026/01/02 10:00:00", "b", "zeta"};
  summaries[1] = SlotSummary{"2026/01/01 09:00:00", "a", "Alpha"};
  summaries[8] = SlotSummary{"2025/12/31 23:59:59", "c", "beta"};
  SlotList list;
  list.Rebuild(summaries);
  list.Select(4);  // slot 05
  SortChoice sort;
  const struct {
    int column;
    std::vector<int> first;  // the first rows after the click
    int last;
  } clicks[] = {
      {1, {1, 3, 4}, 5},   // empty slots first, in slot order (stable)
      {1, {5, 2, 9}, 99},  // descending: the newest save first
      {1, {1, 3, 4}, 5},
      {3, {1, 3, 4}, 5},  // comments: " " first, then alpha, beta, zeta without regard to case
      {0, {1, 2, 3}, 99},
      {0, {99, 98, 97}, 1},
  };
  for (const auto& click : clicks) {
    list.ClickColumn(click.column, sort);
    const std::vector<int> order = SlotOrder(list);
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 3), click.first) << click.column;
    EXPECT_EQ(order.back(), click.last) << click.column;
    EXPECT_EQ(list.Selected()->slot, 5);
  }
  const std::vector<int> by_comment = [&] {
    SortChoice fresh;
    list.ClickColumn(3, fresh);
    return SlotOrder(list);
  }();
  EXPECT_EQ(std::vector<int>(by_comment.end() - 3, by_comment.end()), (std::vector<int>{2, 9, 5}));
}

TEST(SaveDialogTest, SaveWithCommentFromTheListThenLoadIt) {
  SceneGame game;
  TForm1& form = game.StartAtText();
  // Sixteen full-width characters: the comment keeps fifteen.
  game.platform.QueueDialogAction(Act(Kind::ClickRow, "##slots", 4));
  game.platform.QueueDialogAction(
      Act(Kind::SetText, "コメント", 0, "あいうえおかきくけこさしすせそた"));
  game.platform.QueueDialogAction(Act(Kind::Press, "セーブ"));
  OpenSaveDialog(form);
  const Bytes file = game.SlotFile(5);
  ASSERT_EQ(file.size(), kSlotFileSize);
  EXPECT_EQ(FieldText(file, kCommentOffset, kCommentSize), Cp932("あいうえおかきくけこさしすせそ"));
  EXPECT_EQ(form.persist.dialog_row, 4);

  // The load dialog opens on the remembered row, with its preview.
  TForm9 dialog(form, DialogMode::Load);
  EXPECT_EQ(dialog.list().Selected()->slot, 5);
  EXPECT_EQ(dialog.comment(), Cp932("あいうえおかきくけこさしすせそ"));
  ASSERT_FALSE(dialog.memo().empty());
  EXPECT_NE(dialog.memo()[0].find(Cp932("ミナ")), std::string::npos);
  EXPECT_EQ(dialog.preview().pixels, ThumbnailPicture(std::span<const std::uint8_t>(file).subspan(
                                                          kThumbnailOffset, kThumbnailSize))
                                         .pixels);

  form.values.table.V(1) = 1234;
  game.platform.QueueDialogAction(Key(platform::Key::Enter));
  OpenLoadDialog(form);
  EXPECT_EQ(form.values.table.V(1), 0);
  EXPECT_TRUE(game.platform.Dialogs().back().taken.size() == 1);
}

// The text preview shows every row that was on screen as the player saw it:
// a narrated row starts with its indent, cells the grid holds no character
// for, so it reads as blanks rather than as an empty row.
TEST(SaveDialogTest, PreviewShowsIndentedRows) {
  SceneGame game;
  TForm1& form = game.StartAtText();
  const std::string narration = Cp932("夕暮れの丘");
  auto& row = form.text.char_grid[2];
  row.fill(0);
  std::copy(narration.begin(), narration.end(), row.begin() + 2);
  ASSERT_TRUE(SaveSlot(form, 1, true));
  TForm9 dialog(form, DialogMode::Load);
  dialog.SelectRow(0);
  ASSERT_FALSE(dialog.memo().empty());
  EXPECT_EQ(dialog.memo().back(), "  " + narration);
}

// Load mode on an empty slot does nothing and the dialog stays open; delete
// asks first, and the row reads as empty at once.
TEST(SaveDialogTest, DeleteAsksThenEmptiesTheRowWhichLoadIgnores) {
  SceneGame game;
  TForm1& form = game.StartAtText();
  ASSERT_TRUE(SaveSlot(form, 1, true));
  TForm9 dialog(form, DialogMode::Load);
  ASSERT_TRUE(dialog.list().Selected()->saved);
  dialog.AskDelete();
  EXPECT_TRUE(std::filesystem::exists(SlotPath(form, 1)));
  dialog.DeleteSelected();
  EXPECT_FALSE(std::filesystem::exists(SlotPath(form, 1)));
  EXPECT_EQ(dialog.list().Selected()->cells[1], EmptySlotDate());
  dialog.RunButton1();
  EXPECT_FALSE(dialog.closing());

  // The same through the dialog's controls, with the keys.
  ASSERT_TRUE(SaveSlot(form, 2, true));
  game.platform.QueueDialogAction(Key(platform::Key::Down));
  game.platform.QueueDialogAction(Act(Kind::Press, "削除"));
  game.platform.QueueDialogAction(Act(Kind::Press, "はい"));
  game.platform.QueueDialogAction(Key(platform::Key::Up));
  game.platform.QueueDialogAction(Key(platform::Key::Enter));  // slot 01 is empty: stays open
  game.platform.QueueDialogAction(Key(platform::Key::Escape));
  OpenLoadDialog(form);
  EXPECT_FALSE(std::filesystem::exists(SlotPath(form, 2)));
  EXPECT_EQ(game.platform.Dialogs().back().taken.size(), 6u);
  EXPECT_FALSE(game.platform.Dialogs().back().closed_by_platform);
  EXPECT_EQ(form.persist.dialog_row, 0);
}

}  // namespace
}  // namespace vrd::persist
