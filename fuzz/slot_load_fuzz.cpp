// Arbitrary saved games through the load. The input is either a whole file
// or patches over a real save (so that most runs reach the fields past the
// size check). A file the load refuses must change nothing; one it takes must
// leave the interpreter where it can step.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <vector>

#include "engine/archive/bytes.h"
#include "engine/persist/persist.h"
#include "engine/persist/slot_codec.h"
#include "engine/persist/slot_layout.h"
#include "engine/script/interpreter.h"
#include "engine/shell/tform1.h"
#include "platform/file_io.h"
#include "platform/headless/headless_platform.h"
#include "platform/problem_log.h"
#include "tests/engine/game_fixture.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

struct Game {
  vrd::platform::HeadlessPlatform platform;
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "vrd-fuzz-slot-load";
  vrd::platform::SettingsStore settings{folder / "settings.ini"};
  vrd::TForm1* form = nullptr;
  std::vector<std::uint8_t> base;
};

Game& TheGame() {
  static Game* game = [] {
    auto* g = new Game;
    vrd::platform::SetProblemLogPath({});
    vrd::testing::WriteScenario(
        g->folder, {{"MAIN", "*gra S123\nText.\n=\n*call SUB\nEnd.\n=\n"}, {"SUB", "Sub.\n=\n"}});
    g->form = new vrd::TForm1(g->platform, g->settings, g->folder);
    g->form->FormCreate();
    g->form->StartPlay();
    g->form->flags.start_pending = 0;
    for (int i = 0; i < 20; ++i) vrd::script::StepScript(*g->form);
    g->base = vrd::persist::EncodeSlot(*g->form, {2026, 1, 1, 0, 0, 0});
    return g;
  }();
  return *game;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  Game& game = TheGame();
  vrd::TForm1& form = *game.form;
  std::vector<std::uint8_t> file;
  if ((data[0] & 1) != 0) {
    file.assign(data + 1, data + size);
  } else {
    // Patches: a 3-byte offset, a length byte, then that many bytes.
    file = game.base;
    std::size_t at = 1;
    while (at + 4 <= size) {
      const std::size_t offset = (data[at] | data[at + 1] << 8 | data[at + 2] << 16) % file.size();
      const std::size_t length = data[at + 3];
      at += 4;
      for (std::size_t i = 0; i < length && at < size && offset + i < file.size(); ++i)
        file[offset + i] = data[at++];
    }
  }
  Check(vrd::platform::WriteWholeFile(vrd::persist::SlotPath(form, 1), file).ok());
  form.values.table.V(0) = 0x5EED;
  const bool refused = vrd::persist::RefuseSlot(file).has_value();
  const vrd::persist::LoadResult result = vrd::persist::LoadSlot(form, 1, true);
  if (refused) {
    Check(result == vrd::persist::LoadResult::Refused);
    Check(form.values.table.V(0) == 0x5EED);
    return 0;
  }
  if (result != vrd::persist::LoadResult::Loaded) return 0;
  Check(form.script.call_depth >= 0 && form.script.call_depth <= vrd::script::kCallStackDepth);
  Check(form.script.script_pos >= 0 && form.script.script_pos <= form.script.script_size);
  for (int i = 0; i < 4; ++i) vrd::script::StepScript(form);
  return 0;
}
