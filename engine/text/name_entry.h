// Renaming the protagonist: the name check, the values the names are stored
// under, and the modal dialog `TForm2` of "setname".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dialog.h"

namespace vrd {
class TForm1;
}

namespace vrd::text {

// Six full-width characters for the first name, four for the second.
inline constexpr std::size_t kFirstNameMaxBytes = 12;
inline constexpr std::size_t kSecondNameMaxBytes = 8;

// A name the dialog takes: 1 to `max_bytes` bytes with a lead byte of a
// two-byte character at every odd position (the first, third, fifth byte ...),
// so half-width letters and half-width katakana are refused.
bool IsFullWidthName(std::string_view name, std::size_t max_bytes);

// S006: 0 while both names are the defaults, 1 once either differs.
std::int32_t NamesChangedValue(std::string_view first, std::string_view second);

// The settings the two names are written to when the dialog is accepted.
struct NameSetting {
  std::string_view value_name;
  std::string_view text;
  bool operator==(const NameSetting&) const = default;
};
std::array<NameSetting, 2> NameSettings(std::string_view first, std::string_view second);

// `TForm2`: the first name in a text field (the second one is not shown),
// "デフォルト" puts the default names into both fields, "ＯＫ" accepts. It
// has no close box: only a valid "ＯＫ" closes it.
class NameDialog : public platform::Dialog {
 public:
  explicit NameDialog(TForm1& form);
  std::string Title() const override;
  int Width() const override { return kWidth; }
  int Height() const override { return kHeight; }
  bool Draw(platform::DialogUi& ui) override;

  // Labels of the controls in scripted actions.
  static constexpr std::string_view kFirstNameField = "##Edit1";
  static constexpr std::string_view kSecondNameField = "##Edit2";

 private:
  static constexpr int kWidth = 280;
  static constexpr int kHeight = 130;
  // "ＯＫ": true when both names passed and were stored.
  bool Accept();

  TForm1& form_;
  std::string first_;
  std::string second_;
};

// "setname": the dialog, modal, then S006 from the names.
void CommandSetName(TForm1& form);

}  // namespace vrd::text
