// TForm9, the save/load dialog: the slot list with its preview (thumbnail,
// the text that was on screen, the comment), and save, load, comment and
// delete on the selected slot.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/persist/slot_list.h"
#include "engine/render/picture.h"
#include "platform/dialog.h"

namespace vrd {
class TForm1;
}

namespace vrd::persist {

enum class DialogMode { Load = 0, Save = 1 };

class TForm9 : public platform::Dialog {
 public:
  // Builds the list from the save folder and selects the remembered row.
  TForm9(TForm1& form, DialogMode mode);

  std::string Title() const override { return mode_caption_; }
  int Width() const override { return kWidth; }
  int Height() const override { return kHeight; }
  bool Draw(platform::DialogUi& ui) override;

  // What Draw does for each control, also for tests.
  void SelectRow(int row);
  // Save or load on the selected slot: the dialog closes and Finish runs it
  // (an empty slot in load mode is ignored and the dialog stays open).
  void RunButton1();
  // After the dialog has closed: the save or load chosen, quietly. It runs
  // outside the dialog's frames because a load redraws the whole screen.
  void Finish();
  void WriteCommentOfSelected();
  void AskDelete() { asking_delete_ = true; }
  void DeleteSelected();

  const SlotList& list() const { return list_; }
  const std::vector<std::string>& memo() const { return memo_; }
  const std::string& comment() const { return comment_; }
  void set_comment(std::string text) { comment_ = std::move(text); }
  bool comment_enabled() const { return comment_enabled_; }
  bool closing() const { return closing_; }
  const render::Picture& preview() const { return preview_; }

  static constexpr int kWidth = 712;
  static constexpr int kHeight = 390;

 private:
  void ShowPreview();
  void ColumnClicked(int column);

  TForm1& form_;
  DialogMode mode_;
  std::string mode_caption_;
  SlotList list_;
  render::Picture preview_;
  render::Picture empty_preview_;
  std::vector<std::string> memo_;
  std::string comment_;
  bool comment_enabled_ = false;
  std::optional<int> chosen_slot_;
  bool asking_delete_ = false;
  bool closing_ = false;
};

}  // namespace vrd::persist
