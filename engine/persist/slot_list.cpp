/*
 * Builds the text rows of the slot list and keeps one selection over them as an index into rows_.
 * Rebuild lays the rows out in slot order and fills them through SetSaved and MarkEmpty, so an
 * order set by ClickColumn does not outlast it. Row arguments are positions in the current order,
 * not slot numbers; after a sort the slot must be read from the row itself.
 */
#include "engine/persist/slot_list.h"

#include <algorithm>
#include <cstdio>

#include "engine/archive/ascii.h"
#include "platform/text_codec.h"

namespace vrd::persist {

namespace {

constexpr int kDateColumn = 1;
constexpr int kDetailColumn = 2;
constexpr int kCommentColumn = 3;

}  // namespace

std::string EmptySlotDate() {
  static const std::string text = platform::Utf8ToCp932Lossy(" 未登録");
  return text;
}

// Bytes are compared as unsigned values, so CP932 lead bytes (0x81 and up) rank after ASCII
// whatever the sign of char. If one text is a prefix of the other, the shorter comes first.
int CompareListText(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(AsciiUpper(a[i]));
    const auto y = static_cast<unsigned char>(AsciiUpper(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

void SlotList::Rebuild(const std::vector<std::optional<SlotSummary>>& summaries,
                       const std::vector<std::pair<int, SlotSummary>>& automatic) {
  rows_.clear();
  for (int slot = 1; slot <= static_cast<int>(summaries.size()); ++slot) {
    SlotRow row;
    row.slot = slot;
    char caption[16];
    // Zero padding makes text order match number order: "02" sorts before "10", where "2" would
    // sort after it.
    std::snprintf(caption, sizeof caption, "%02d", slot);
    row.cells[0] = caption;
    rows_.push_back(std::move(row));
    const auto& summary = summaries[static_cast<std::size_t>(slot - 1)];
    if (summary) {
      SetSaved(slot - 1, *summary);
    } else {
      MarkEmpty(slot - 1);
    }
  }
  static const std::string auto_caption = platform::Utf8ToCp932Lossy("オート");
  for (std::size_t i = 0; i < automatic.size(); ++i) {
    SlotRow row;
    row.slot = automatic[i].first;
    row.cells[0] = auto_caption + std::to_string(i + 1);
    rows_.push_back(std::move(row));
    SetSaved(static_cast<int>(rows_.size()) - 1, automatic[i].second);
  }
  // The selection survives as a position, not as a slot. The inner max keeps the upper bound at 0
  // for an empty list, because std::clamp needs low <= high.
  selected_ = std::clamp(selected_, 0, std::max(0, static_cast<int>(rows_.size()) - 1));
}

void SlotList::ClickColumn(int column, SortChoice& sort) {
  if (column < 0 || column >= kListColumns) return;
  sort.column = column;
  // From -1, a click on column 2 gives 2 (ascending) and the next gives -1 (descending); clicking
  // column 3 while the state is 2 starts ascending there.
  sort.state = sort.state == column ? -1 : column;
  const bool ascending = sort.state >= 0;
  // Sorting moves rows under selected_, so the slot number is noted first and searched for
  // afterwards.
  const int selected_slot = Selected() != nullptr ? Selected()->slot : 0;
  std::stable_sort(rows_.begin(), rows_.end(), [&](const SlotRow& a, const SlotRow& b) {
    const int order = CompareListText(a.cells[static_cast<std::size_t>(column)],
                                      b.cells[static_cast<std::size_t>(column)]);
    return ascending ? order < 0 : order > 0;
  });
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
    if (rows_[static_cast<std::size_t>(i)].slot == selected_slot) selected_ = i;
  }
}

void SlotList::Select(int row) {
  if (rows_.empty()) return;
  selected_ = std::clamp(row, 0, static_cast<int>(rows_.size()) - 1);
}

const SlotRow* SlotList::Selected() const {
  if (selected_ < 0 || selected_ >= static_cast<int>(rows_.size())) return nullptr;
  return &rows_[static_cast<std::size_t>(selected_)];
}

void SlotList::MarkEmpty(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  SlotRow& r = rows_[static_cast<std::size_t>(row)];
  r.saved = false;
  r.cells[kDateColumn] = EmptySlotDate();
  r.cells[kDetailColumn] = " ";
  r.cells[kCommentColumn] = " ";
}

void SlotList::SetComment(int row, std::string_view comment) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  rows_[static_cast<std::size_t>(row)].cells[kCommentColumn] = std::string(comment);
}

void SlotList::SetSaved(int row, const SlotSummary& summary) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  SlotRow& r = rows_[static_cast<std::size_t>(row)];
  r.saved = true;
  r.cells[kDateColumn] = summary.date_time;
  r.cells[kDetailColumn] = summary.detail;
  r.cells[kCommentColumn] = summary.comment;
}

}  // namespace vrd::persist
