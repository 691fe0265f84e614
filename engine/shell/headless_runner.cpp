#include "engine/shell/headless_runner.h"

#include <cstdio>
#include <fstream>
#include <optional>

#include "engine/script/choices.h"
#include "engine/shell/frame_recorder.h"
#include "engine/shell/message_loop.h"
#include "engine/shell/state_dump.h"
#include "engine/shell/tform1.h"
#include "platform/headless/headless_platform.h"
#include "platform/png_file.h"

namespace vrd::shell {

namespace {

// A choice is ready for an answer once its command has built it and no
// dialog or effect holds the engine.
bool ChoiceReady(const TForm1& form) {
  const int kind = form.flags.choice_wait;
  return (kind == 1 || kind == 2 || kind == 4) && !form.flags.modal_busy &&
         !form.flags.effect_busy;
}

}  // namespace

void RunHeadless(TForm1& form, platform::HeadlessPlatform& platform, const HeadlessRun& run) {
  const std::uint32_t start = platform.TickCount();
  std::uint32_t next_click = start + run.click_every_ms;
  std::size_t next_choice = 0;
  while (!form.Closed() && platform.TickCount() - start < run.run_ms) {
    if (run.click_every_ms != 0 &&
        static_cast<std::int32_t>(platform.TickCount() - next_click) >= 0) {
      platform.ScheduleClick(platform.TickCount(), 400, 300);
      next_click = platform.TickCount() + run.click_every_ms;
    }
    RunOnePass(form);
    if (ChoiceReady(form)) {
      const int answer = next_choice < run.choices.size() ? run.choices[next_choice] : 1;
      ++next_choice;
      script::ChooseOption(form, answer);
    }
    if (!platform.HasPendingEvents() && PlayStandsStill(form)) break;
  }
}

int RunHeadlessProgram(const LaunchOptions& options, const std::filesystem::path& program_folder,
                       const std::filesystem::path& settings_file) {
  platform::HeadlessPlatform platform;
  platform::SettingsStore settings(settings_file);
  TForm1 form(platform, settings, program_folder);
  std::optional<FrameRecorder> recorder;
  if (options.screenshots_every_ms != 0) {
    recorder.emplace(options.screenshots_dir, options.screenshots_every_ms, platform.TickCount());
    platform.SetFrameObserver([&recorder](const platform::FrameView& frame, std::uint32_t at_ms) {
      recorder->OnPresent(frame, at_ms);
    });
  }
  form.FormCreate();
  RunHeadless(form, platform, {options.run_ms, options.click_every_ms, options.choices});
  if (recorder) recorder->FlushUntil(platform.TickCount());
  // A run that ends without closing the window still keeps the player-wide
  // data, as closing would, so a later run carries on from it.
  if (!form.Closed()) persist::SaveGlobalData(form);

  int exit_code = 0;
  if (!options.dump_state.empty()) {
    std::ofstream out(options.dump_state, std::ios::binary | std::ios::trunc);
    out << DumpStateJson(form, platform.TickCount());
    if (!out) {
      std::fprintf(stderr, "vrd: cannot write %s\n", options.dump_state.c_str());
      exit_code = 1;
    }
  }
  if (recorder && !recorder->ok()) {
    std::fprintf(stderr, "vrd: cannot write frames into %s\n", options.screenshots_dir.c_str());
    exit_code = 1;
  }
  if (!options.screenshot.empty() &&
      !platform::WritePng(options.screenshot, form.screen.pb.View())) {
    std::fprintf(stderr, "vrd: cannot write %s\n", options.screenshot.c_str());
    exit_code = 1;
  }
  return exit_code;
}

}  // namespace vrd::shell
