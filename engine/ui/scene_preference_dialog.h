// The scene-preference dialog: three questions of the scenario answered in
// advance. Each group writes its answer to a script value (V200, V201, V202)
// at once: 0 shows the choice in the story, 1 and 2 are the fixed answers.
#pragma once

namespace vrd {
class TForm1;
}

namespace vrd::ui {

inline constexpr int kScenePreferenceCount = 3;
inline constexpr int kFirstScenePreferenceValue = 200;

void SetScenePreference(TForm1& form, int group, int answer);
void ShowScenePreferences(TForm1& form);

}  // namespace vrd::ui
