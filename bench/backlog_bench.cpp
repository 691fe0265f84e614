// The backlog and the settings dialog against the engine's 30 ms tick: the
// text backlog's opening and one scroll step, and the settings dialog's first
// frame (its font list included).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/share_of_budget.h"
#include "engine/shell/tform1.h"
#include "engine/text/text.h"
#include "engine/ui/settings_dialog.h"
#include "platform/dialog.h"
#include "platform/headless/headless_platform.h"
#include "platform/text_codec.h"

namespace {

// Only names the folder; nothing here creates it. The settings store and the form are given the
// same path.
std::filesystem::path Folder() {
  return std::filesystem::temp_directory_path() / "vrd-bench-backlog";
}

// A full log: 200 lines of text with a voice marker before every fifth.
void FillLog(vrd::TForm1& form) {
  // The literal is UTF-8 and the log is fed CP932, so it is converted once, ahead of the loop.
  const std::string line =
      vrd::platform::Utf8ToCp932Lossy("「ねえ、流れ星って、本当に願いを叶えてくれると思う？」");
  for (int i = 0; i < 220; ++i) {
    // The marker goes in before the text it belongs to: at 0, 5, 10 and so on up to 215, which
    // makes 44 markers.
    if (i % 5 == 0) vrd::text::AddVoiceMarkerToLog(form, "MINA001");
    vrd::text::AppendBacklogText(form, line);
    vrd::text::CloseBacklogLine(form);
  }
}

// An engine with its pictures and glyphs, as play has them.
struct Engine {
  // The order of these members matters: the form is constructed from the platform and the
  // settings, so both must be declared before it. They are then also destroyed after it.
  vrd::platform::HeadlessPlatform platform;
  vrd::platform::SettingsStore settings{Folder() / "settings.ini"};
  vrd::TForm1 form{platform, settings, Folder()};
  Engine() { form.InitEngine(); }
};

void BM_OpenTextBacklog(benchmark::State& state) {
  Engine engine;
  vrd::TForm1& form = engine.form;
  FillLog(form);
  for (auto _ : state) {
    vrd::text::OpenBacklog(form);
    // Closing is left out of the time, but it has to happen so that the next iteration opens a
    // closed backlog again.
    state.PauseTiming();
    vrd::text::CloseBacklog(form);
    state.ResumeTiming();
  }
  state.counters["share_of_30ms_tick"] = vrd::bench::ShareOf(vrd::bench::kTickSeconds);
}
BENCHMARK(BM_OpenTextBacklog)->Unit(benchmark::kMicrosecond);

void BM_TextBacklogScrollStep(benchmark::State& state) {
  Engine engine;
  vrd::TForm1& form = engine.form;
  FillLog(form);
  vrd::text::OpenBacklog(form);
  int direction = 1;
  for (auto _ : state) {
    // Turns the scrolling round at either end, so that iterations keep moving through the log
    // instead of pushing against a limit. Between the ends the direction is kept from the
    // iteration before.
    if (form.text.backlog.offset >= vrd::text::MaxBacklogOffset(form.text.log.count())) {
      direction = -1;
    } else if (form.text.backlog.offset == 0) {
      direction = 1;
    }
    vrd::text::BacklogScroll(form, direction * 120);
  }
  vrd::text::CloseBacklog(form);
  state.counters["share_of_30ms_tick"] = vrd::bench::ShareOf(vrd::bench::kTickSeconds);
}
BENCHMARK(BM_TextBacklogScrollStep)->Unit(benchmark::kMicrosecond);

// Answers every control as untouched and counts them.
class RecordingDialogUi final : public vrd::platform::DialogUi {
 public:
  int controls = 0;
  void MoveTo(int, int) override {}
  void SameLine() override {}
  void Separator() override {}
  void NextWidth(int) override {}
  void Text(std::string_view) override { ++controls; }
  void Picture(const vrd::platform::FrameView&, int, int) override { ++controls; }
  // False tells the dialog that nothing was pressed or changed, so the work that follows an input
  // stays out of the measured frame. The value references of the other controls are left as the
  // dialog set them.
  bool Button(std::string_view, bool) override { return Count(); }
  bool Checkbox(std::string_view, bool&) override { return Count(); }
  bool RadioButton(std::string_view, bool) override { return Count(); }
  bool Slider(std::string_view, int&, int, int) override { return Count(); }
  bool SpinBox(std::string_view, int&, int, int) override { return Count(); }
  bool TextInput(std::string_view, std::string&, std::size_t) override { return Count(); }
  bool Combo(std::string_view, int&, std::span<const std::string>) override { return Count(); }
  bool ColourPicker(std::string_view, vrd::platform::Colour&) override { return Count(); }
  vrd::platform::ListEvents ListView(std::string_view, std::span<const vrd::platform::ListColumn>,
                                     std::span<const std::vector<std::string>>, int, int) override {
    // The list counts as one control however many rows it has, and the empty result reports no
    // event.
    Count();
    return {};
  }
  // Every tab is drawn, so the frame costs what the fullest tab costs and more.
  bool BeginTabBar(std::string_view) override { return true; }
  bool BeginTab(std::string_view) override { return true; }
  void EndTab() override {}
  void EndTabBar() override {}
  bool KeyPressed(vrd::platform::Key) override { return false; }
  bool CloseRequested() override { return false; }

 private:
  // Returns false so that a control can be counted and answered as untouched in one expression.
  bool Count() {
    ++controls;
    return false;
  }
};

void BM_SettingsDialogFirstFrame(benchmark::State& state) {
  Engine engine;
  for (auto _ : state) {
    // The dialog is made inside the timed loop because building it is part of what the first frame
    // costs. Its destruction at the end of the body is timed too.
    const std::unique_ptr<vrd::platform::Dialog> dialog = vrd::ui::MakeSettingsDialog(engine.form);
    RecordingDialogUi ui;
    dialog->Draw(ui);
    // Using the count keeps the compiler from treating the drawing as work without a result.
    benchmark::DoNotOptimize(ui.controls);
  }
  constexpr double kFirstFrameBudgetSeconds = 0.050;
  state.counters["share_of_50ms"] = vrd::bench::ShareOf(kFirstFrameBudgetSeconds);
}
BENCHMARK(BM_SettingsDialogFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
