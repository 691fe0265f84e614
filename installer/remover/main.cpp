// The removal program, installed beside the game: removes the installation
// without the disc (leaving only itself), or hands over to the disc's
// installer for a full removal. One small window, or headless.
#include <cstdio>
#include <cstdlib>

#include "installer/common/installer_window.h"
#include "installer/common/messages.h"
#include "installer/common/program_options.h"
#include "installer/remover/remover_model.h"

namespace vrd::installer {
namespace {

constexpr const char kUsage[] =
    "usage: remover [--headless] [--answers FILE] [--mounts FILE]\n"
    "Removes the installation in the current folder (simple removal: everything but this\n"
    "program), or finds the product disc among the mounted file systems and starts its\n"
    "launcher, whose installer removes everything (full removal).\n"
    "\n"
    "Options:\n";
constexpr const char kRemoverScriptHelp[] =
    "\n[remover] steps: simple, full (choose the removal), run, close.\n";

constexpr const char kSimpleCaption[] =
    "簡易アンインストール（ディスク不要ですが、この実行ファイルだけが残ります）";
constexpr const char kFullCaption[] =
    "完全アンインストール（製品ディスクのセットアッププログラムから完全なアンインストールを行います"
    "）";

// Stops with 2 at the first line it does not understand; the steps before it have already taken
// effect. Lines after the model has closed are not even checked, and the result is then 0.
int RunScript(const std::vector<ScriptLine>& lines, RemoverEnvironment environment,
              platform::SettingsStore& settings) {
  ScriptedDialogs dialogs("remover");
  RemoverModel model(dialogs, settings, std::move(environment));
  for (const ScriptLine& line : lines) {
    if (model.closed()) break;
    bool understood = true;
    if (line.verb == "answer") {
      // Answers must be queued before the run line that needs them, because Run asks its questions
      // before it returns.
      understood = dialogs.Queue(line.argument);
    } else if (line.verb == "simple" || line.verb == "full") {
      model.ChooseFull(line.verb == "full");
    } else if (line.verb == "run") {
      model.Run();
    } else if (line.verb == "close") {
      model.Close();
    } else {
      understood = false;
    }
    if (!understood) {
      std::fprintf(stderr, "remover: answers file: cannot do \"%s %s\"\n", line.verb.c_str(),
                   line.argument.c_str());
      return 2;
    }
  }
  return 0;
}

int RunWindow(RemoverEnvironment environment, platform::SettingsStore& settings) {
  // The controls are placed by hand inside this size: the button row starts at 88 and is 26 high,
  // so it ends at 114 of 125.
  constexpr int kClientWidth = 557;
  constexpr int kClientHeight = 125;
  // The joined string hands over the texts the window will show, for the font's glyphs, so a new
  // caption or message has to be added here too.
  auto window = InstallerWindow::Open(
      "アンインストーラー", kClientWidth, kClientHeight,
      std::string("実行終了") + kSimpleCaption + kFullCaption + std::string(kConfirmTitle) +
          std::string(kDoneTitle) + std::string(kUninstallQuestion) + std::string(kUninstallDone) +
          std::string(kInsertDiscMessage));
  if (!window) {
    std::fprintf(stderr, "remover: cannot open a window (try --headless)\n");
    return 1;
  }
  RemoverModel model(*window, settings, std::move(environment));
  // The contents refer to model and window, both locals of this function, so no frame may be drawn
  // after it returns.
  window->SetContents([&] {
    // The window keeps its small size: its captions are set a little smaller
    // than the dialogs' text and wrap at its right edge.
    constexpr float kCaptionScale = 0.8f;
    ImGui::SetWindowFontScale(kCaptionScale);
    // busy is set once the question is confirmed, so frames drawn under the closing message show
    // the controls disabled.
    ImGui::BeginDisabled(model.busy());
    // The radio button gets a hidden label and the caption is drawn as separate text, because a
    // button's own label does not wrap.
    auto choice = [&](const char* id, const char* caption, bool full, float y) {
      ImGui::SetCursorPos(ImVec2(12, y));
      if (ImGui::RadioButton(id, model.full() == full)) model.ChooseFull(full);
      ImGui::SameLine();
      ImGui::PushTextWrapPos(kClientWidth - 12);
      ImGui::TextUnformatted(caption);
      ImGui::PopTextWrapPos();
      // Refers to the last item, the caption, so a click on the text chooses as well as one on the
      // button.
      if (ImGui::IsItemClicked()) model.ChooseFull(full);
    };
    choice("##simple", kSimpleCaption, false, 10);
    choice("##full", kFullCaption, true, 36);
    // 557 - 2 * 96 - 20 = 345, which leaves 20 for the gap between the buttons and the right
    // margin.
    ImGui::SetCursorPos(ImVec2(kClientWidth - 2 * 96 - 20, 88));
    // Running asks questions, which draw frames of their own: after this one.
    if (ImGui::Button("実行", ImVec2(96, 26))) window->Defer([&model] { model.Run(); });
    ImGui::SameLine();
    // Close only sets a flag, so it can run inside the frame.
    if (ImGui::Button("終了", ImVec2(96, 26))) model.Close();
    ImGui::EndDisabled();
    // Questions drawn after this take their size from here.
    ImGui::SetWindowFontScale(1.0f);
  });
  constexpr int kIdleWaitMs = 50;
  while (!model.closed()) {
    if (!window->Frame(kIdleWaitMs)) model.Close();
  }
  return 0;
}

int Main(int argc, char** argv) {
  int exit_code = 0;
  const auto options = StartProgram(argc, argv, {"remover", kUsage, kRemoverScriptHelp}, exit_code);
  if (!options) return exit_code;
  RemoverEnvironment environment;
  std::error_code ec;
  // The current folder, not the program's own, is what gets removed, so the start folder matters.
  // With an error_code a failed lookup gives an empty path and does not throw.
  environment.program_folder = std::filesystem::current_path(ec);
  environment.own_file = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Read once at start, which is why the message about a missing disc asks the user to end the
  // program first.
  environment.mounts = ReadMountTable();
  return RunWindowOrScript(*options, "remover", std::move(environment),
                           ProgramRun<RemoverEnvironment>{RunWindow, RunScript});
}

}  // namespace
}  // namespace vrd::installer

int main(int argc, char** argv) {
  return vrd::installer::Main(argc, argv);
}
