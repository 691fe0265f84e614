/*
 * Shows three groups of three radio buttons whose only storage is the script's value table. Draw
 * reads the current answers on each call and hands a pressed button to SetScenePreference, which
 * checks and writes it. Nothing is held until the end, so closing the dialog cannot undo a change.
 */
#include "engine/ui/scene_preference_dialog.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/shell/tform1.h"
#include "platform/dialog.h"
#include "platform/text_codec.h"

namespace vrd::ui {
namespace {

constexpr int kAnswers = 3;

class ScenePreferenceDialog final : public platform::Dialog {
 public:
  explicit ScenePreferenceDialog(TForm1& form) : form_(form) {
    for (int answer = 0; answer < kAnswers; ++answer) {
      // Converted once here, because Draw needs the captions on every call.
      answers_[static_cast<std::size_t>(answer)] =
          platform::Utf8ToCp932Lossy(kAnswerCaptions[static_cast<std::size_t>(answer)]);
    }
  }
  std::string Title() const override { return platform::Utf8ToCp932Lossy("シーン設定"); }
  int Width() const override { return 362; }
  int Height() const override { return 291; }

  bool Draw(platform::DialogUi& ui) override {
    for (int group = 0; group < kScenePreferenceCount; ++group) {
      const std::string number = std::to_string(group + 1);
      ui.Text(platform::Utf8ToCp932Lossy("シーン") + number);
      const int current = form_.values.table.V(kFirstScenePreferenceValue + group);
      for (int answer = 0; answer < kAnswers; ++answer) {
        if (answer > 0) ui.SameLine();
        // The group number keeps the labels distinct, since all groups share the same three
        // captions.
        const std::string label = answers_[static_cast<std::size_t>(answer)] + "##" + number;
        // A stored value outside 0 to 2 leaves the whole group unmarked.
        if (ui.RadioButton(label, current == answer)) SetScenePreference(form_, group, answer);
      }
    }
    if (ui.KeyPressed(platform::Key::Escape) || ui.CloseRequested()) return false;
    return !ui.Button(platform::Utf8ToCp932Lossy("閉じる"));
  }

 private:
  static constexpr std::array<const char*, kAnswers> kAnswerCaptions{"選択肢を表示", "一つ目を選ぶ",
                                                                     "二つ目を選ぶ"};
  TForm1& form_;
  std::array<std::string, kAnswers> answers_;
};

}  // namespace

void SetScenePreference(TForm1& form, int group, int answer) {
  if (group < 0 || group >= kScenePreferenceCount) return;
  // An unknown group is ignored, but an answer out of range is pulled in: 5 is stored as 2.
  form.values.table.V(kFirstScenePreferenceValue + group) = std::clamp(answer, 0, kAnswers - 1);
}

void ShowScenePreferences(TForm1& form) {
  ScenePreferenceDialog dialog(form);
  form.platform.RunDialog(dialog);
}

}  // namespace vrd::ui
