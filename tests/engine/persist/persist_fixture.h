// A small game with a scene worth saving: a picture, a character on the left,
// a speaker line and a page of text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/persist/persist.h"
#include "engine/persist/slot_codec.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"
#include "tests/engine/engine_fixture.h"

namespace vrd::testing {

// The scene: "gra" a background and a character, a speaker and two lines, a
// wait; then a choice.
inline std::string SceneScript() {
  return platform::Utf8ToCp932Lossy(
      "*title 第一章　星の丘\n*gra Abg\n*gra Bchr L\n*mark "
      "17\n!S025=17\n>ミナ\n「流れ星、見えた？」\n"
      "風が静かに吹いていた。\n=\n*select\n{見えた\n!V002=1\n{見えなかった\n!V002=2\n}\n"
      "終わり。\n=\n");
}

inline void WriteScenePictures(const std::filesystem::path& folder) {
  Bytes background(800 * 600 * 3);
  for (std::size_t i = 0; i < background.size(); ++i)
    background[i] = static_cast<std::uint8_t>(i * 7 / 5);
  Bytes character(200 * 600 * 3), mask(200 * 600 * 3);
  for (std::size_t i = 0; i < character.size(); ++i) {
    character[i] = static_cast<std::uint8_t>(i * 3);
    mask[i] = (i / 600) % 2 == 0 ? 255 : 0;
  }
  WriteFile(folder / "mg_gra.vrd", ArchiveBytes({{"ABG", StoredPicture(800, 600, background)},
                                                 {"BCHR", StoredPicture(200, 600, character)},
                                                 {"MCHR", StoredPicture(200, 600, mask)}},
                                                false));
}

class SceneGame : public EngineFixture {
 public:
  SceneGame() : EngineFixture({{"MAIN", SceneScript()}}) { WriteScenePictures(folder.path()); }
  // Runs until the first text wait.
  TForm1& StartAtText() {
    TForm1& started = Start();
    Run(8000);
    return started;
  }
  // A fresh engine over the same game folder and save folder, as after the
  // program closed (which merges the player-wide data) and started again;
  // `between` runs while no engine runs.
  TForm1& Restart(const std::function<void()>& between = {}) {
    persist::SaveGlobalData(*form);
    form.reset();
    if (between) between();
    return Start();
  }
  Bytes SlotFile(int slot) const {
    return platform::ReadWholeFile(persist::SlotPath(*form, slot)).value_or(Bytes{});
  }
};

// A date to stamp with, so that two encodings can be compared byte for byte.
inline constexpr platform::LocalDateTime kSaveDate{2026, 12, 16, 21, 5, 9};

}  // namespace vrd::testing
