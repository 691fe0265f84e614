// The save/load dialog's list of the 99 slots: rows, sorting by column with
// its three-click cycle, the selected row. No drawing and no files here: the
// dialog feeds it the summaries it read and draws what it holds.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/persist/slot_codec.h"

namespace vrd::persist {

inline constexpr int kListColumns = 4;  // slot, date and time, detail, comment

struct SlotRow {
  int slot = 0;  // an automatic save's row holds its number (kFirstAutoSlot..)
  bool saved = false;
  std::array<std::string, kListColumns> cells;  // CP932
};

// What an empty slot's row shows (the leading blank sorts it first).
std::string EmptySlotDate();

// The sort the dialog remembers between openings.
struct SortChoice {
  int column = 0;
  int state = -1;  // the column sorted ascending, or -1: descending
};

class SlotList {
 public:
  // One row per slot 1-99 in slot order; `summaries[slot - 1]` for a slot
  // whose file exists. Then a row for each automatic save in `automatic`
  // (slot number and summary, newest first), captioned "オート1" for the newest.
  void Rebuild(const std::vector<std::optional<SlotSummary>>& summaries,
               const std::vector<std::pair<int, SlotSummary>>& automatic = {});
  // A click on a column's header: the first sorts it ascending, the second
  // descending, the third ascending again. The selected slot stays selected.
  void ClickColumn(int column, SortChoice& sort);

  const std::vector<SlotRow>& rows() const { return rows_; }
  int selected_row() const { return selected_; }
  void Select(int row);
  // Up and Down: the selection moves and stops at the ends.
  void Move(int delta) { Select(selected_ + delta); }
  const SlotRow* Selected() const;
  // After a delete: the row reads as an empty slot.
  void MarkEmpty(int row);
  void SetComment(int row, std::string_view comment);
  void SetSaved(int row, const SlotSummary& summary);

 private:
  std::vector<SlotRow> rows_;
  int selected_ = 0;
};

// Case-insensitive comparison of list texts (ASCII letters folded).
int CompareListText(std::string_view a, std::string_view b);

}  // namespace vrd::persist
