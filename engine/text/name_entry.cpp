/*
 * Runs the modal dialog that renames the hero and stores the result. CommandSetName opens a
 * NameDialog, which edits its own copies of both names until Accept checks them and writes them to
 * the name table, the configuration and the settings. Once the dialog has closed, the stored names
 * are compared with the defaults to set kNamesChanged. Names and dialog texts are CP932, converted
 * from UTF-8 on first use and then kept.
 */
#include "engine/text/name_entry.h"

#include "engine/archive/ascii.h"
#include "engine/script/system_values.h"
#include "engine/shell/configuration.h"
#include "engine/shell/tform1.h"
#include "platform/text_codec.h"

namespace vrd::text {
namespace {

// Slot 0 gives the first name; any other value gives the second.
const std::string& DefaultName(int slot) {
  static const std::string kFirst = platform::Utf8ToCp932Lossy(shell::kDefaultPlayerNameUtf8);
  static const std::string kSecond = platform::Utf8ToCp932Lossy(shell::kDefaultPlayerName2Utf8);
  return slot == 0 ? kFirst : kSecond;
}

// The dialog's fixed texts, in the engine's encoding.
struct DialogTexts {
  std::string title = platform::Utf8ToCp932Lossy("名前の変更");
  std::string prompt = platform::Utf8ToCp932Lossy("主人公の名前を入力してください。");
  std::string limit = platform::Utf8ToCp932Lossy("（全角６文字以内）");
  std::string label = platform::Utf8ToCp932Lossy("名前");
  std::string defaults = platform::Utf8ToCp932Lossy("デフォルト");
  std::string ok = platform::Utf8ToCp932Lossy("ＯＫ");
};
const DialogTexts& Texts() {
  static const DialogTexts texts;
  return texts;
}

}  // namespace

bool IsFullWidthName(std::string_view name, std::size_t max_bytes) {
  if (name.empty() || name.size() > max_bytes) return false;
  // Steps from lead byte to lead byte. Trail bytes are passed over because in CP932 they can have
  // the same values as ASCII letters.
  for (std::size_t i = 0; i < name.size(); i += 2) {
    if (!IsShiftJisLead(name[i])) return false;
  }
  return true;
}

std::int32_t NamesChangedValue(std::string_view first, std::string_view second) {
  // Compared byte for byte: changing just one name gives 1, and putting both defaults back gives
  // 0.
  return first == DefaultName(0) && second == DefaultName(1) ? 0 : 1;
}

std::array<NameSetting, 2> NameSettings(std::string_view first, std::string_view second) {
  return {{{"PlayerName", first}, {"PlayerName2", second}}};
}

NameDialog::NameDialog(TForm1& form)
    : form_(form), first_(form.values.names.Get(0)), second_(form.values.names.Get(1)) {}

std::string NameDialog::Title() const {
  return Texts().title;
}

bool NameDialog::Draw(platform::DialogUi& ui) {
  constexpr int kMargin = 12;
  constexpr int kFieldWidth = 160;
  ui.MoveTo(kMargin, kMargin);
  const DialogTexts& texts = Texts();
  ui.Text(texts.prompt);
  ui.Text(texts.limit);
  ui.Text(texts.label);
  ui.SameLine();
  ui.NextWidth(kFieldWidth);
  ui.TextInput(kFirstNameField, first_, kFirstNameMaxBytes);
  if (ui.Button(texts.defaults)) {
    // Fills the dialog's copies only; the game keeps its names until "ＯＫ" is accepted.
    first_ = DefaultName(0);
    second_ = DefaultName(1);
  }
  ui.SameLine();
  // Returning false closes the dialog, so a refused name keeps it open for another try.
  if (ui.Button(texts.ok) && Accept()) return false;
  return true;
}

bool NameDialog::Accept() {
  auto& names = form_.values.names;
  if (!IsFullWidthName(first_, kFirstNameMaxBytes)) {
    // A refused entry is replaced by the stored name, so the field shows a usable value again.
    first_ = std::string(names.Get(0));
    return false;
  }
  names.Set(0, first_);
  form_.config.player_name = first_;
  if (!IsFullWidthName(second_, kSecondNameMaxBytes)) {
    second_ = std::string(names.Get(1));
    return false;
  }
  names.Set(1, second_);
  form_.config.player_name2 = second_;
  // Reached only after both names have passed, so the settings are written as a pair.
  for (const NameSetting& setting : NameSettings(first_, second_)) {
    shell::WriteSetting(form_.settings, setting.value_name, setting.text);
  }
  return true;
}

void CommandSetName(TForm1& form) {
  form.flags.modal_busy = 1;
  NameDialog dialog(form);
  form.platform.RunDialog(dialog);
  // Read back from the name table, not from the dialog, so it reflects what was really stored.
  form.values.table.S(sys::kNamesChanged) =
      NamesChangedValue(form.values.names.Get(0), form.values.names.Get(1));
  form.flags.modal_busy = 0;
}

}  // namespace vrd::text
