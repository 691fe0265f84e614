/*
 * Asks for a slot name in a small modal dialog and hands back CP932 text that fits the slot's byte
 * limit. AskSlotName runs the dialog to its end and then reads the result, which is the edited
 * text after OK and the starting name after a cancel.
 */
#include "engine/modes/slot_name_dialog.h"

#include <algorithm>

#include "engine/archive/ascii.h"

#include "engine/modes/recollection_list.h"
#include "engine/shell/tform1.h"
#include "platform/dialog.h"
#include "platform/text_codec.h"

namespace vrd::modes {
namespace {

// The first `limit` bytes of CP932 text, without splitting a two-byte character.
std::string CutToBytes(std::string_view text, std::size_t limit) {
  // Whole characters are added while they fit: with a limit of 5 and three two-byte characters,
  // end goes 2, 4 and stops, since 6 is over.
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t width = IsShiftJisLead(text[end]) ? 2 : 1;
    if (end + width > limit) break;
    end += width;
  }
  // A lone lead byte at the very end counts as two and puts end one past the text, hence the min.
  return std::string(text.substr(0, std::min(end, text.size())));
}

class SlotNameDialog : public platform::Dialog {
 public:
  explicit SlotNameDialog(std::string_view name) : original_(name), text_(name) {}
  std::string Title() const override { return platform::Utf8ToCp932Lossy("回想スロット"); }
  int Width() const override { return 380; }
  int Height() const override { return 110; }
  bool Draw(platform::DialogUi& ui) override {
    ui.Text(platform::Utf8ToCp932Lossy("回想スロットに名前を付けます（全角１８文字まで）"));
    ui.NextWidth(360);
    ui.TextInput("##Edit1", text_, kSlotNameBytes);
    ui.MoveTo(190, 75);
    if (ui.Button("OK")) {
      text_ = CutToBytes(text_, kSlotNameBytes);
      return false;
    }
    ui.SameLine();
    if (ui.Button(platform::Utf8ToCp932Lossy("キャンセル")) || ui.CloseRequested()) {
      // The input field edits text_ in place, so cancelling has to put the starting name back.
      text_ = original_;
      return false;
    }
    return true;
  }
  const std::string& Result() const { return text_; }

 private:
  std::string original_;
  std::string text_;
};

}  // namespace

std::string AskSlotName(TForm1& form, std::string_view name) {
  SlotNameDialog dialog(name);
  form.platform.RunDialog(dialog);
  return dialog.Result();
}

}  // namespace vrd::modes
