// An engine on the headless platform over a temporary game folder.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/shell/headless_runner.h"
#include "engine/shell/message_loop.h"
#include "engine/shell/tform1.h"
#include "platform/headless/headless_platform.h"
#include "tests/engine/game_fixture.h"

namespace vrd::testing {

class EngineFixture {
 public:
  explicit EngineFixture(std::initializer_list<std::pair<std::string, std::string>> scripts,
                         bool write_scenario = true)
      : settings(folder / "config" / "settings.ini") {
    if (write_scenario) WriteScenario(folder.path(), {scripts.begin(), scripts.end()});
  }

  // FormCreate, as the program does before its message loop.
  TForm1& Start() {
    form = std::make_unique<TForm1>(platform, settings, folder.path());
    form->FormCreate();
    return *form;
  }
  void Run(std::uint32_t run_ms, std::uint32_t click_every_ms = 0, std::vector<int> choices = {}) {
    shell::RunHeadless(*form, platform, {run_ms, click_every_ms, std::move(choices)});
  }
  // Passes until the virtual clock reaches `at_ms` (or the window closes).
  void RunUntil(std::uint32_t at_ms) {
    while (!form->Closed() && platform.TickCount() < at_ms) shell::RunOnePass(*form);
  }

  TempFolder folder;
  platform::HeadlessPlatform platform;
  platform::SettingsStore settings;
  std::unique_ptr<TForm1> form;
};

}  // namespace vrd::testing
