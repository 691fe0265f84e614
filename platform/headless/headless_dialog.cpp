// Dialogs and pop-up menus without a window: each dialog frame is answered from
// the queued actions, on the virtual clock.
#include <algorithm>
#include <map>

#include "platform/headless/headless_platform.h"

namespace vrd::platform {
namespace {

// The part of a label that is shown: text after "##" only keeps labels apart.
std::string_view ShownPart(std::string_view label) {
  const auto marker = label.find("##");
  return marker == std::string_view::npos ? label : label.substr(0, marker);
}

// Both "OK" and "OK##save" match the label "OK##save". An empty name matches only an empty label;
// without that check it would match any label that starts with "##".
bool LabelMatches(std::string_view wanted, std::string_view label) {
  return wanted == label || (!wanted.empty() && wanted == ShownPart(label));
}

// The bytes between the two ranges, 0xA0 to 0xDF, stand alone; half-width katakana lie there.
bool IsCp932LeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Cuts CP932 text to at most `max_bytes` without splitting a two-byte character.
std::string CutCp932(std::string_view text, std::size_t max_bytes) {
  // `end` moves by whole characters: three two-byte characters cut to 5 bytes keep 4. A lead byte
  // with nothing after it is dropped.
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t width = IsCp932LeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1;
    if (end + width > max_bytes || end + width > text.size()) break;
    end += width;
  }
  return std::string(text.substr(0, end));
}

// Serves one Draw call. Only the front action is ever considered, and a control consumes it when
// kind and label (or key) match, so actions happen strictly in queue order and an unmatched one
// holds back those behind it. One frame may take several if the dialog draws the controls in that
// order. The queue, record and shown tabs are references, so they carry over to the next frame's
// instance.
class ScriptedDialogUi final : public DialogUi {
 public:
  ScriptedDialogUi(std::deque<DialogAction>& actions, DialogRecord& record,
                   std::map<std::string, std::string, std::less<>>& shown_tabs, bool close_now)
      : actions_(actions), record_(record), shown_tabs_(shown_tabs), close_now_(close_now) {}

  bool TookAction() const { return took_action_; }

  void MoveTo(int /*x*/, int /*y*/) override {}
  void SameLine() override {}
  void Separator() override {}
  void NextWidth(int /*width*/) override {}
  void Text(std::string_view /*text*/) override {}
  void Picture(const FrameView& /*picture*/, int /*width*/, int /*height*/) override {}

  bool Button(std::string_view label, bool enabled) override {
    // `enabled` is tested first because Take removes the action: a press on a disabled button
    // stays queued until a later frame enables it.
    return enabled && Take(DialogAction::Kind::Press, label) != nullptr;
  }
  // Reports a change whenever an action is taken, even if the value was already the same.
  bool Checkbox(std::string_view label, bool& value) override {
    const DialogAction* action = Take(DialogAction::Kind::SetChecked, label);
    if (action == nullptr) return false;
    value = action->number != 0;
    return true;
  }
  bool RadioButton(std::string_view label, bool /*selected*/) override {
    return Take(DialogAction::Kind::Press, label) != nullptr;
  }
  bool Slider(std::string_view label, int& value, int min, int max) override {
    return TakeNumber(label, value, min, max);
  }
  bool SpinBox(std::string_view label, int& value, int min, int max) override {
    return TakeNumber(label, value, min, max);
  }
  bool TextInput(std::string_view label, std::string& text, std::size_t max_bytes) override {
    const DialogAction* action = Take(DialogAction::Kind::SetText, label);
    if (action == nullptr) return false;
    text = CutCp932(action->text, max_bytes);
    return true;
  }
  bool Combo(std::string_view label, int& selected, std::span<const std::string> items) override {
    // With no items the upper bound would be -1, below the lower bound of 0, which std::clamp does
    // not allow. With three items, a number of 7 selects item 2.
    if (items.empty()) return false;
    return TakeNumber(label, selected, 0, static_cast<int>(items.size()) - 1);
  }
  bool ColourPicker(std::string_view label, Colour& colour) override {
    const DialogAction* action = Take(DialogAction::Kind::SetColour, label);
    if (action == nullptr) return false;
    colour = action->colour;
    return true;
  }
  // Looks at the front action directly because three kinds apply. A row or column out of range
  // leaves the action queued, so it can still succeed once the list has grown. `action` refers
  // into the queue, so its number is copied out before Pop.
  ListEvents ListView(std::string_view label, std::span<const ListColumn> columns,
                      std::span<const std::vector<std::string>> rows, int /*selected_row*/,
                      int /*visible_rows*/) override {
    ListEvents events;
    if (actions_.empty() || !LabelMatches(actions_.front().label, label)) return events;
    const DialogAction& action = actions_.front();
    const int row_count = static_cast<int>(rows.size());
    const int column_count = static_cast<int>(columns.size());
    switch (action.kind) {
      case DialogAction::Kind::ClickRow:
        if (action.number < 0 || action.number >= row_count) return events;
        events.clicked_row = action.number;
        break;
      case DialogAction::Kind::ActivateRow:
        if (action.number < 0 || action.number >= row_count) return events;
        events.clicked_row = action.number;
        events.activated_row = action.number;
        break;
      case DialogAction::Kind::ClickColumn:
        if (action.number < 0 || action.number >= column_count) return events;
        events.clicked_column = action.number;
        break;
      default:
        return events;
    }
    Pop();
    return events;
  }

  bool BeginTabBar(std::string_view label) override {
    tab_bar_ = std::string(label);
    first_tab_in_bar_ = true;
    return true;
  }
  // The first tab drawn becomes the shown one if its bar has no choice yet. Choices are kept by
  // bar label in a map that RunDialog owns, so they last from frame to frame.
  bool BeginTab(std::string_view label) override {
    auto shown = shown_tabs_.find(tab_bar_);
    if (shown == shown_tabs_.end() && first_tab_in_bar_) {
      shown = shown_tabs_.emplace(tab_bar_, std::string(label)).first;
    }
    first_tab_in_bar_ = false;
    if (Take(DialogAction::Kind::ShowTab, label) != nullptr) {
      shown_tabs_[tab_bar_] = std::string(label);
      return true;
    }
    return shown != shown_tabs_.end() && shown->second == label;
  }
  void EndTab() override {}
  void EndTabBar() override { tab_bar_.clear(); }

  bool KeyPressed(Key key) override {
    if (actions_.empty() || actions_.front().kind != DialogAction::Kind::PressKey ||
        actions_.front().key != key) {
      return false;
    }
    Pop();
    return true;
  }
  // The platform's own close is answered before the queue is looked at, so it uses up no action.
  bool CloseRequested() override {
    if (close_now_) return true;
    if (actions_.empty() || actions_.front().kind != DialogAction::Kind::Close) return false;
    Pop();
    return true;
  }

 private:
  // The action is copied to `taken_` because Pop destroys the queue's element. The returned
  // pointer holds good only until the next Take.
  const DialogAction* Take(DialogAction::Kind kind, std::string_view label) {
    if (actions_.empty()) return nullptr;
    const DialogAction& action = actions_.front();
    if (action.kind != kind || !LabelMatches(action.label, label)) return nullptr;
    taken_ = action;
    Pop();
    return &taken_;
  }
  bool TakeNumber(std::string_view label, int& value, int min, int max) {
    const DialogAction* action = Take(DialogAction::Kind::SetNumber, label);
    if (action == nullptr) return false;
    value = std::clamp(action->number, min, max);
    return true;
  }
  // Needs a non-empty queue. All consumption passes through here, so the record lists actions in
  // the order they took effect and the idle count sees each one.
  void Pop() {
    record_.taken.push_back(actions_.front());
    actions_.pop_front();
    took_action_ = true;
  }

  std::deque<DialogAction>& actions_;
  DialogRecord& record_;
  std::map<std::string, std::string, std::less<>>& shown_tabs_;
  bool close_now_ = false;
  bool took_action_ = false;
  DialogAction taken_;
  std::string tab_bar_;
  bool first_tab_in_bar_ = false;
};

}  // namespace

// Draws frames until the dialog returns false. Each taken action resets the idle count; once it
// reaches kDialogIdleFrames, the next frame reports a close request. With a limit of 5, five idle
// frames pass and the sixth sees the close; ten in a row end the loop even if the dialog keeps
// drawing.
void HeadlessPlatform::RunDialog(Dialog& dialog) {
  DialogRecord record;
  record.at_ms = now_ms_;
  record.title = dialog.Title();
  std::map<std::string, std::string, std::less<>> shown_tabs;
  int idle_frames = 0;
  for (;;) {
    ScriptedDialogUi ui(dialog_actions_, record, shown_tabs, idle_frames >= kDialogIdleFrames);
    if (!dialog.Draw(ui)) break;
    idle_frames = ui.TookAction() ? 0 : idle_frames + 1;
    if (idle_frames >= kDialogIdleFrames) record.closed_by_platform = true;
    if (idle_frames >= 2 * kDialogIdleFrames) break;  // it ignores its close box
    // Virtual time moves before the timer check, so timers keep running while a dialog is open.
    // The frame that ends the dialog adds no time.
    AdvanceTime(kDialogFrameMs);
    FireDueTimer();
  }
  // Stored only once the dialog has ended, so a dialog run from inside this one comes earlier in
  // the list.
  dialogs_.push_back(std::move(record));
}

// Each call uses up one queued answer, even one that cannot be chosen: an answer of 5 when item 5
// is disabled is removed and gives nullopt, as does an empty queue. The record keeps the answer
// after this check, not the queued one.
std::optional<int> HeadlessPlatform::ShowPopupMenu(std::span<const MenuItem> items, int x, int y) {
  std::optional<int> answer;
  if (!menu_answers_.empty()) {
    answer = menu_answers_.front();
    menu_answers_.pop_front();
  }
  const bool choosable =
      answer.has_value() && std::any_of(items.begin(), items.end(), [&](const MenuItem& item) {
        return item.id == *answer && item.id != kMenuSeparator && item.enabled;
      });
  if (!choosable) answer.reset();
  menus_.push_back(
      MenuRecord{now_ms_, std::vector<MenuItem>(items.begin(), items.end()), x, y, answer});
  return answer;
}

}  // namespace vrd::platform
