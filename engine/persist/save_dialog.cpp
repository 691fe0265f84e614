/*
 * Shows the save slots in a window and carries out what the player picks there. The constructor
 * reads the summaries into the list; a selection then goes through SelectRow to ShowPreview, which
 * reads the rest from the slot's file. Draw lays out one frame, hands the events to the same
 * methods and returns false once closing_ is set. RunButton1 just notes a save or load in
 * chosen_slot_, and Finish has to be called after the dialog ends to run it. The selected row and
 * the sort live in form.persist and so outlast the dialog.
 */
#include "engine/persist/save_dialog.h"

#include <algorithm>
#include <optional>
#include <span>

#include "engine/archive/archive_set.h"
#include "engine/persist/auto_save.h"
#include "engine/persist/persist.h"
#include "engine/persist/slot_layout.h"
#include "engine/persist/slot_writes.h"
#include "engine/persist/thumbnail.h"
#include "engine/picture/picture_loader.h"
#include "engine/shell/tform1.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"

namespace vrd::persist {

namespace {

// Twelve rows and the header end above the comment field in the window's
// interface font (20 pixels a row); more would lie under the field and take
// its clicks.
constexpr int kVisibleRows = 12;
// The list starts at x 8 and so ends at 518, short of the preview at 536. Its columns take 60 +
// 160 + 150 + 120 = 490 of the 510 pixels.
constexpr int kListWidth = 510;
constexpr int kCommentTop = 300;
// The field, its caption and the button that writes it fit the dialog's width.
constexpr int kCommentWidth = 300;
// Wide enough for the date and the time in the interface font.
constexpr int kDateColumnWidth = 160;
constexpr int kPreviewX = 536;
constexpr int kMemoTop = 156;
constexpr int kMemoLinePitch = 18;
// Seven lines of 18 pixels from 156 end at 282, above the comment row at 300.
constexpr std::size_t kMemoLines = 7;
constexpr std::uint8_t kEmptyPreviewGrey = 64;

// Captions as the dialog shows them (CP932).
struct Captions {
  std::string save = platform::Utf8ToCp932Lossy("セーブ");
  std::string load = platform::Utf8ToCp932Lossy("ロード");
  std::string write_comment = platform::Utf8ToCp932Lossy("コメント登録(最大全角15文字)");
  std::string remove = platform::Utf8ToCp932Lossy("削除");
  std::string close = platform::Utf8ToCp932Lossy("閉じる");
  std::string comment = platform::Utf8ToCp932Lossy("コメント##comment");
  std::string delete_question =
      platform::Utf8ToCp932Lossy("このスロットのセーブデータを削除しますか？");
  std::string yes = platform::Utf8ToCp932Lossy("はい##delete");
  std::string no = platform::Utf8ToCp932Lossy("いいえ##delete");
  std::vector<platform::ListColumn> columns{
      {platform::Utf8ToCp932Lossy("スロット"), 60},
      {platform::Utf8ToCp932Lossy("更新日時"), kDateColumnWidth},
      {platform::Utf8ToCp932Lossy("詳細"), 150},
      {platform::Utf8ToCp932Lossy("ユーザーコメント"), 120}};
};

const Captions& Text() {
  static const Captions captions;
  return captions;
}

// The summary record of a slot's file, when there is one.
std::optional<SlotSummary> ReadSlotSummary(const std::filesystem::path& path) {
  const auto reader = platform::FileReader::Open(path);
  if (!reader) return std::nullopt;
  std::array<std::uint8_t, kSummarySize> record{};
  reader->ReadAt(kSummaryOffset, record);
  return ReadSummary(record);
}

// A row of the character grid as the player saw it: the cells without a
// character (the indent of narration and of continued rows) are blanks, and
// the row ends after its last character.
std::string GridRowText(std::span<const std::uint8_t> row) {
  // The search runs from the back, and base() is the place just after the byte it found. A row of
  // 0, 0, A, B, 0 becomes two blanks and "AB"; a row of zeros becomes an empty string.
  const auto last =
      std::find_if(row.rbegin(), row.rend(), [](std::uint8_t byte) { return byte != 0; });
  std::string text(row.begin(), last.base());
  std::replace(text.begin(), text.end(), '\0', ' ');
  return text;
}

}  // namespace

TForm9::TForm9(TForm1& form, DialogMode mode)
    : form_(form),
      mode_(mode),
      mode_caption_(mode == DialogMode::Save ? Text().save : Text().load) {
  std::vector<std::optional<SlotSummary>> summaries;
  summaries.reserve(kLastSlot);
  // A slot without a file still gets an entry, an empty one, so a position in the vector stands
  // for a fixed slot number.
  for (int slot = kFirstSlot; slot <= kLastSlot; ++slot)
    summaries.push_back(ReadSlotSummary(SlotPath(form, slot)));
  std::vector<std::pair<int, SlotSummary>> automatic;
  for (AutoSlotInfo& save : ListAutoSlots(form)) {
    automatic.emplace_back(save.slot, std::move(save.summary));
  }
  list_.Rebuild(summaries, automatic);
  if (!archive::LoadPicture(form.archives, "sys_empty", empty_preview_)) {
    empty_preview_.Resize(kThumbnailWidth, kThumbnailHeight);
    empty_preview_.Fill(kEmptyPreviewGrey, kEmptyPreviewGrey, kEmptyPreviewGrey);
  }
  // Comes last because the preview needs both the rebuilt list and empty_preview_.
  SelectRow(form.persist.dialog_row);
}

void TForm9::SelectRow(int row) {
  list_.Select(row);
  ShowPreview();
}

void TForm9::ShowPreview() {
  // The row is read back from the list, not taken from the caller, so the one remembered is the
  // one the list really selected.
  form_.persist.dialog_row = list_.selected_row();
  memo_.clear();
  const SlotRow* row = list_.Selected();
  if (row == nullptr || !row->saved) {
    preview_ = empty_preview_;
    comment_.clear();
    comment_enabled_ = false;
    return;
  }
  // An automatic save's comment is its number, kept by the rotation.
  comment_enabled_ = !IsAutoSlot(row->slot);
  const auto reader = platform::FileReader::Open(SlotPath(form_, row->slot));
  // The zeroed buffers serve when the file can no longer be opened, for example when it was
  // removed after the list was built: the comment is then empty and no text line is added.
  std::vector<std::uint8_t> thumbnail(kThumbnailSize, 0);
  std::array<std::uint8_t, kCommentSize> comment{};
  std::array<std::uint8_t, kGridSize> grid{};
  if (reader) {
    reader->ReadAt(kCommentOffset, comment);
    reader->ReadAt(kThumbnailOffset, thumbnail);
    reader->ReadAt(kCharGridOffset, grid);
  }
  comment_ = FieldText(comment, 0, kCommentSize);
  preview_ = ThumbnailPicture(thumbnail);
  constexpr std::size_t kRowBytes = 100;
  // Rows with nothing but blanks are left out, so the lines close up in the preview. kGridSize has
  // to be a multiple of 100, since subspan may not reach past the end.
  for (std::size_t at = 0; at < grid.size(); at += kRowBytes) {
    std::string line = GridRowText(std::span<const std::uint8_t>(grid).subspan(at, kRowBytes));
    if (line.find_first_not_of(' ') != std::string::npos) memo_.push_back(std::move(line));
  }
}

void TForm9::RunButton1() {
  // Enter and a double click come here without passing the button, so the conditions are tested
  // here and not just in the button's enabled state.
  const SlotRow* row = list_.Selected();
  if (row == nullptr) return;
  if (mode_ == DialogMode::Load && !row->saved) return;
  // The automatic saves are only ever written by the rotation.
  if (mode_ == DialogMode::Save && IsAutoSlot(row->slot)) return;
  chosen_slot_ = row->slot;
  closing_ = true;
}

void TForm9::Finish() {
  // Nothing was chosen when the player left by Escape or the close button. A save takes the
  // comment as it stands in the field, typed or read from the old slot, even if it was never
  // written with its own button.
  if (!chosen_slot_) return;
  if (mode_ == DialogMode::Save) {
    SaveSlotWithComment(form_, *chosen_slot_, true, comment_);
  } else {
    LoadSlot(form_, *chosen_slot_, true);
  }
}

void TForm9::WriteCommentOfSelected() {
  const SlotRow* row = list_.Selected();
  if (row == nullptr || !comment_enabled_) return;
  // Cut first, so that the field, the file and the list hold the same text; the list changes only
  // after the file was written.
  comment_ = LimitComment(comment_);
  if (WriteComment(form_, row->slot, comment_)) list_.SetComment(list_.selected_row(), comment_);
}

void TForm9::DeleteSelected() {
  asking_delete_ = false;
  const SlotRow* row = list_.Selected();
  if (row == nullptr) return;
  if (platform::RemoveFile(SlotPath(form_, row->slot))) list_.MarkEmpty(list_.selected_row());
}

void TForm9::ColumnClicked(int column) {
  // The list works on a copy of the sort and has its own idea of the selected row afterwards, so
  // both are stored again for the next dialog.
  SortChoice sort{form_.persist.sort_column, form_.persist.sort_state};
  list_.ClickColumn(column, sort);
  form_.persist.sort_column = sort.column;
  form_.persist.sort_state = sort.state;
  form_.persist.dialog_row = list_.selected_row();
}

bool TForm9::Draw(platform::DialogUi& ui) {
  const Captions& text = Text();
  ui.MoveTo(8, 6);
  ui.Text(mode_caption_);

  std::vector<std::vector<std::string>> cells;
  cells.reserve(list_.rows().size());
  // The cells are copied before the events are handled, so a new order of rows shows from the next
  // frame on.
  for (const SlotRow& row : list_.rows()) cells.emplace_back(row.cells.begin(), row.cells.end());
  ui.MoveTo(8, 28);
  ui.NextWidth(kListWidth);
  const platform::ListEvents events =
      ui.ListView("##slots", text.columns, cells, list_.selected_row(), kVisibleRows);
  if (events.clicked_column) ColumnClicked(*events.clicked_column);
  if (events.clicked_row) SelectRow(*events.clicked_row);
  if (events.activated_row) {
    // RunButton1 acts on the selection, so the double-clicked row has to be selected first.
    SelectRow(*events.activated_row);
    RunButton1();
  }

  ui.MoveTo(kPreviewX, 28);
  ui.Picture(preview_.View(), kThumbnailWidth, kThumbnailHeight);
  // The text preview under the picture, as many lines as there is room for.
  for (std::size_t line = 0; line < memo_.size() && line < kMemoLines; ++line) {
    ui.MoveTo(kPreviewX, kMemoTop + static_cast<int>(line) * kMemoLinePitch);
    ui.Text(memo_[line]);
  }

  ui.MoveTo(8, kCommentTop);
  ui.NextWidth(kCommentWidth);
  ui.TextInput(text.comment, comment_, kCommentLimit);
  ui.SameLine();
  if (ui.Button(text.write_comment, comment_enabled_)) WriteCommentOfSelected();

  ui.MoveTo(8, 340);
  // The question takes the place of the delete button until it is answered with yes or no.
  if (asking_delete_) {
    ui.Text(text.delete_question);
    ui.SameLine();
    if (ui.Button(text.yes)) DeleteSelected();
    ui.SameLine();
    if (ui.Button(text.no)) asking_delete_ = false;
  } else if (ui.Button(text.remove, list_.Selected() != nullptr && list_.Selected()->saved)) {
    AskDelete();
  }
  ui.MoveTo(kPreviewX, 340);
  const bool into_auto = mode_ == DialogMode::Save && list_.Selected() != nullptr &&
                         IsAutoSlot(list_.Selected()->slot);
  if (ui.Button(mode_caption_, !into_auto)) RunButton1();
  ui.SameLine();
  if (ui.Button(text.close)) closing_ = true;

  if (ui.KeyPressed(platform::Key::Up)) SelectRow(list_.selected_row() - 1);
  if (ui.KeyPressed(platform::Key::Down)) SelectRow(list_.selected_row() + 1);
  if (ui.KeyPressed(platform::Key::Enter)) RunButton1();
  if (ui.KeyPressed(platform::Key::Escape) || ui.CloseRequested()) closing_ = true;
  return !closing_;
}

}  // namespace vrd::persist
