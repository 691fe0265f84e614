// The installer: copies the game from the disc folder to the player's disc,
// records where it went, makes the Start-menu entries and starts the game; it
// also removes an installation. One window, or headless with an answers file.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "installer/common/install_lists.h"
#include "installer/common/installer_window.h"
#include "installer/common/program_options.h"
#include "installer/common/spawn.h"
#include "installer/setup/artwork.h"
#include "installer/setup/setup_model.h"
#include "platform/instance_lock.h"
#include "platform/paths.h"

namespace vrd::installer {
namespace {

constexpr const char kUsage[] =
    "usage: setup [--headless] [--answers FILE] [--mounts FILE]\n"
    "Installs the game from the disc folder the launcher recorded (else this program's\n"
    "folder), records it in the settings, makes the Start-menu entries in the\n"
    "applications folder and starts it; also removes an installation.\n"
    "\n"
    "Options:\n";
constexpr const char kSetupScriptHelp[] =
    "\n"
    "[setup] steps: drive N|MOUNT_POINT, path-mode, browse FOLDER (the folder chooser's\n"
    "answer), full on|off, category bgm|voice|pictures|animation|other on|off,\n"
    "abort-after N (the next install clicks \"中断\" after N bar steps), install, start-game,\n"
    "readme, uninstall, close, show (prints the window's state), game-args ARGS... (given\n"
    "to the game it starts), viewer PROGRAM (opens the readme; default xdg-open).\n";

constexpr const char kWindowTitle[] = "『MIRUNE』 Setup";
// Every text the window shows, for the font's glyphs.
constexpr const char kTexts[] =
    "インストール詳細先ドライブ指定パスで参照フルインストール音声絵動画その他必要な容量空き推定所要"
    "時間開始中断ゲームアンインストールreadmeを読むセットアップ終了確認既に存在しています上書き"
    "よろしいですかフォルダ内の同一名ファイルは作成できませんでした確認してくださいエラー完了"
    "ＯＫＣＤ込失敗書禁止等確かめ消続行関中断削除『』！？（）";

// Splits at runs of blanks and knows no quoting, so a single word cannot hold a blank. Empty text
// gives an empty list.
std::vector<std::string> SplitWords(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// From the steady clock, so a change of the system time does not disturb it; only differences
// between two values mean anything.
std::uint64_t SteadyMs() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

// Headless: the answers file operates the controls.
class ScriptHost : public SetupHost {
 public:
  ScriptHost() : dialogs_("setup") {}
  // The model needs its host when it is built and the host needs the model, so the pointer is set
  // afterwards, before any step can pump.
  void Attach(SetupModel& model) { model_ = &model; }
  // Zero or less switches the countdown off, which is also what a word that is not a number gives
  // through atoi.
  void AbortAfter(int steps) { abort_after_ = steps; }
  bool Queue(std::string_view answer) { return dialogs_.Queue(answer); }

  platform::MessageResult Ask(std::string_view title, std::string_view text,
                              platform::MessageButtons buttons,
                              platform::MessageIcon icon) override {
    return dialogs_.Ask(title, text, buttons, icon);
  }
  void Pump() override {
    // With 3, the first two calls count down to 2 and 1 and the third reaches 0 and clicks. The
    // test for a positive count keeps it from clicking again, and a countdown that ends outside a
    // copy is used up without a click.
    if (abort_after_ > 0 && --abort_after_ == 0 && model_->copying()) {
      std::printf("setup: clicked 中断\n");
      // The same method starts a copy and stops a running one, hence the check for copying above.
      model_->InstallOrAbort();
    }
  }
  // There is no chooser without a window; the browse step hands its folder straight to the model
  // instead.
  bool ChooseFolder(std::filesystem::path&) override { return false; }
  std::uint64_t NowMs() override { return SteadyMs(); }

 private:
  ScriptedDialogs dialogs_;
  SetupModel* model_ = nullptr;
  int abort_after_ = 0;
};

void PrintState(SetupModel& model) {
  std::printf("setup: path=%s required=%lluMB free=%s install=%s installed=%s full=%s\n",
              model.path().c_str(), static_cast<unsigned long long>(model.required_megabytes()),
              model.enough_space() ? "enough" : "short",
              model.install_enabled() ? "enabled" : "disabled", model.installed() ? "yes" : "no",
              model.full_install() ? "on" : "off");
}

// Only the exact words count; anything else, an empty word included, gives no value and makes the
// script stop at that line.
std::optional<bool> OnOff(const std::string& word) {
  if (word == "on") return true;
  if (word == "off") return false;
  return std::nullopt;
}

int RunScript(const std::vector<ScriptLine>& lines, SetupEnvironment environment,
              platform::SettingsStore& settings) {
  // A first pass, because the environment is moved into the model before the steps run. These two
  // settings therefore work wherever they stand in the file, and the last of several wins.
  for (const ScriptLine& line : lines) {
    if (line.verb == "game-args") environment.game_arguments = SplitWords(line.argument);
    if (line.verb == "viewer") environment.viewer = line.argument;
  }
  ScriptHost host;
  SetupModel model(host, settings, std::move(environment));
  host.Attach(model);
  model.Start();
  for (const ScriptLine& line : lines) {
    // Lines after the model has closed are neither run nor checked.
    if (model.closed()) break;
    const std::vector<std::string> words = SplitWords(line.argument);
    bool understood = true;
    if (line.verb == "answer") {
      understood = host.Queue(line.argument);
    } else if (line.verb == "drive") {
      const auto& drives = model.drives();
      // One past the end stands for no match.
      std::size_t index = drives.size();
      for (std::size_t i = 0; i < drives.size(); ++i) {
        // Takes the mount point or the position in the list, so "1" means the second drive. The
        // search runs on after a match, so the last one wins.
        if (drives[i].mount_point == line.argument || std::to_string(i) == line.argument) index = i;
      }
      understood = index < drives.size();
      model.SelectDrive(index);
    } else if (line.verb == "path-mode") {
      model.ChoosePathMode();
    } else if (line.verb == "browse") {
      model.SetPathFromChooser(line.argument);
    } else if (line.verb == "full") {
      const auto on = OnOff(line.argument);
      understood = on.has_value();
      if (on) model.SetFullInstall(*on);
    } else if (line.verb == "category") {
      // Needs exactly two words, such as "bgm off"; with more or fewer there is no value and the
      // line is refused.
      const auto on = words.size() == 2 ? OnOff(words[1]) : std::nullopt;
      std::size_t index = kCategoryCount;
      for (std::size_t i = 0; i < kCategoryCount && !words.empty(); ++i) {
        // The script name and the window's caption are both accepted.
        if (Categories()[i].script_name == words[0] || Categories()[i].caption == words[0])
          index = i;
      }
      understood = on.has_value() && index < kCategoryCount;
      if (understood) model.SetCategory(index, *on);
    } else if (line.verb == "abort-after") {
      // Must come before the install line, since the countdown runs while that step is copying.
      host.AbortAfter(std::atoi(line.argument.c_str()));
    } else if (line.verb == "install") {
      model.InstallOrAbort();
    } else if (line.verb == "start-game") {
      model.StartGame();
    } else if (line.verb == "readme") {
      model.OpenReadme();
    } else if (line.verb == "uninstall") {
      model.Uninstall();
    } else if (line.verb == "close") {
      model.Close();
    } else if (line.verb == "show") {
      PrintState(model);
    } else {
      // Both were taken in the first pass, so here they only have to pass as known words.
      understood = line.verb == "game-args" || line.verb == "viewer";
    }
    if (!understood) {
      std::fprintf(stderr, "setup: answers file: cannot do \"%s %s\"\n", line.verb.c_str(),
                   line.argument.c_str());
      return 2;
    }
  }
  // Also reached when a step has closed the model already, so Close must bear a second call.
  model.Close();
  return 0;
}

// The window: the controls at the places of the original dialog.
class WindowHost : public SetupHost {
 public:
  explicit WindowHost(InstallerWindow& window) : window_(window) {}
  void Attach(SetupModel& model) { model_ = &model; }
  platform::MessageResult Ask(std::string_view title, std::string_view text,
                              platform::MessageButtons buttons,
                              platform::MessageIcon icon) override {
    return window_.Ask(title, text, buttons, icon);
  }
  // A wait of 0 lets the copy go on at once after the frame is drawn.
  void Pump() override {
    // The close box while copying asks to stop, as "中断" does.
    if (!window_.Frame(0) && model_->copying()) model_->InstallOrAbort();
  }
  bool ChooseFolder(std::filesystem::path& folder) override { return window_.ChooseFolder(folder); }
  std::uint64_t NowMs() override { return window_.NowMs(); }

 private:
  InstallerWindow& window_;
  SetupModel* model_ = nullptr;
};

void DrawSetup(SetupModel& model, InstallerWindow& window, int& shown_fade) {
  // The picture is handed to the window again only when the fade has moved on. The caller keeps
  // shown_fade between frames and starts it at -1, so that the first frame sets a picture.
  if (shown_fade != model.fade()) {
    window.SetPicture(model.Picture(), kArtworkWidth, kArtworkHeight);
    shown_fade = model.fade();
  }
  window.DrawPicture(8, 8);
  ImGui::SetCursorPos(ImVec2(8, 256));
  // The maximum can be 0, and the bar is then empty. Position 30 of 120 gives 0.25.
  const float fraction = model.bar_maximum() > 0 ? static_cast<float>(model.bar_position()) /
                                                       static_cast<float>(model.bar_maximum())
                                                 : 0.0f;
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(0, 0));
  ImGui::ProgressBar(std::min(fraction, 1.0f), ImVec2(513, 17), "");
  ImGui::PopStyleVar();

  // Decides both which controls are disabled during a copy and what the install button says.
  const bool idle = !model.copying();
  ImGui::SetCursorPos(ImVec2(8, 280));
  ImGui::TextUnformatted("-MIRUNE- ");
  ImDrawList* draw = ImGui::GetWindowDrawList();
  // The draw list works in screen coordinates and SetCursorPos in the window's own, so the origin
  // is added to each corner.
  const ImVec2 origin = ImGui::GetWindowPos();
  draw->AddRect(ImVec2(origin.x + 8, origin.y + 306), ImVec2(origin.x + 525, origin.y + 446),
                IM_COL32(160, 160, 160, 255));
  // The group's caption sits on its frame, over a patch of the background.
  constexpr const char* kGroupCaption = "インストール詳細";
  const ImVec2 caption_size = ImGui::CalcTextSize(kGroupCaption);
  draw->AddRectFilled(ImVec2(origin.x + 14, origin.y + 298),
                      ImVec2(origin.x + 18 + caption_size.x, origin.y + 298 + caption_size.y),
                      ImGui::GetColorU32(ImGuiCol_WindowBg));
  ImGui::SetCursorPos(ImVec2(16, 298));
  ImGui::TextUnformatted(kGroupCaption);

  // Disabled blocks nest: an inner block can disable more, but cannot enable anything the outer
  // one has disabled.
  ImGui::BeginDisabled(!idle);
  ImGui::SetCursorPos(ImVec2(16, 322));
  if (ImGui::RadioButton("インストール先ドライブ指定", model.drive_mode())) {
    // Calls into the model wait until this frame is finished, because some of them draw frames
    // themselves, for a question or while copying. Selecting the current drive again is what leads
    // back from path mode.
    window.Defer([&model] { model.SelectDrive(model.drive()); });
  }
  ImGui::SetCursorPos(ImVec2(260, 322));
  if (ImGui::RadioButton("パスで指定する", !model.drive_mode()))
    window.Defer([&model] { model.ChoosePathMode(); });

  ImGui::SetCursorPos(ImVec2(16, 348));
  ImGui::SetNextItemWidth(150);
  const auto& drives = model.drives();
  // The list may be empty; otherwise the model's drive has to be a valid index into it.
  const char* preview = drives.empty() ? "" : drives[model.drive()].label.c_str();
  if (ImGui::BeginCombo("##drive", preview)) {
    for (std::size_t i = 0; i < drives.size(); ++i) {
      // i is captured by value, since the loop has ended by the time the call runs.
      if (ImGui::Selectable(drives[i].label.c_str(), i == model.drive()))
        window.Defer([&model, i] { model.SelectDrive(i); });
    }
    ImGui::EndCombo();
  }
  ImGui::SetCursorPos(ImVec2(172, 348));
  ImGui::SetNextItemWidth(278);
  // InputText wants a writable buffer, so it gets a copy made anew for each frame; the size counts
  // the closing null as well.
  std::string path = model.path();
  ImGui::InputText("##path", path.data(), path.size() + 1, ImGuiInputTextFlags_ReadOnly);
  ImGui::SetCursorPos(ImVec2(456, 348));
  if (ImGui::Button("参照", ImVec2(62, 0))) window.Defer([&model] { model.Browse(); });

  ImGui::SetCursorPos(ImVec2(16, 376));
  // The checkbox changes this local copy, and the model learns the new value only after the frame.
  bool full = model.full_install();
  if (ImGui::Checkbox("フルインストール", &full))
    window.Defer([&model, full] { model.SetFullInstall(full); });
  // A full install leaves no choice of categories, so their boxes are greyed out but still show
  // their state.
  ImGui::BeginDisabled(model.full_install());
  float x = 172;
  for (std::size_t i = 0; i < kCategoryCount; ++i) {
    ImGui::SetCursorPos(ImVec2(x, 376));
    bool ticked = model.category(i);
    const std::string label(Categories()[i].caption);
    if (ImGui::Checkbox(label.c_str(), &ticked))
      window.Defer([&model, i, ticked] { model.SetCategory(i, ticked); });
    // Each box starts 12 pixels after the measured end of the one before: if the first is 60 wide,
    // the second starts at 172 + 60 + 12 = 244.
    x += ImGui::GetItemRectSize().x + 12;
  }
  ImGui::EndDisabled();
  ImGui::EndDisabled();

  ImGui::SetCursorPos(ImVec2(16, 408));
  ImGui::TextUnformatted(RequiredLabel(model.required_megabytes()).c_str());
  ImGui::SetCursorPos(ImVec2(150, 408));
  const ImVec4 red(0.85f, 0.0f, 0.0f, 1.0f);
  // Too little space is shown by colour here; whether the install may start is decided by
  // install_enabled below.
  if (model.enough_space()) {
    ImGui::TextUnformatted(FreeLabel(model.free_megabytes()).c_str());
  } else {
    ImGui::TextColored(red, "%s", FreeLabel(model.free_megabytes()).c_str());
  }
  ImGui::SetCursorPos(ImVec2(16, 426));
  // Until the model has an estimate, only its heading is shown.
  ImGui::TextUnformatted(model.estimate().empty() ? "推定所要時間:" : model.estimate().c_str());
  ImGui::SetCursorPos(ImVec2(382, 412));
  // Outside the blocks that depend on idle, because this button must still work during a copy,
  // when it stops it.
  ImGui::BeginDisabled(!model.install_enabled());
  if (ImGui::Button(idle ? "インストール開始" : "中断", ImVec2(136, 26)))
    window.Defer([&model] { model.InstallOrAbort(); });
  ImGui::EndDisabled();

  // The four buttons share the row, each as wide as its caption.
  ImGui::BeginDisabled(!idle);
  ImGui::SetCursorPos(ImVec2(8, 454));
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(6, 5));
  // Only starting the game and uninstalling need an installation; the readme and the exit just
  // need the copy to be over.
  ImGui::BeginDisabled(!model.installed());
  if (ImGui::Button("ゲーム開始")) window.Defer([&model] { model.StartGame(); });
  ImGui::SameLine();
  if (ImGui::Button("アンインストール")) window.Defer([&model] { model.Uninstall(); });
  ImGui::EndDisabled();
  ImGui::SameLine();
  if (ImGui::Button("readme を読む")) window.Defer([&model] { model.OpenReadme(); });
  ImGui::SameLine();
  if (ImGui::Button("セットアップ終了")) window.Defer([&model] { model.Close(); });
  ImGui::PopStyleVar();
  ImGui::EndDisabled();
}

int RunWindow(SetupEnvironment environment, platform::SettingsStore& settings) {
  constexpr int kClientWidth = 533;
  constexpr int kClientHeight = 486;
  auto window = InstallerWindow::Open(kWindowTitle, kClientWidth, kClientHeight, kTexts);
  if (!window) {
    std::fprintf(stderr, "setup: cannot open a window (try --headless)\n");
    return 1;
  }
  // The host is built first and destroyed last, as the model keeps using it.
  WindowHost host(*window);
  SetupModel model(host, settings, std::move(environment));
  host.Attach(model);
  model.Start();
  int shown_fade = -1;
  // The contents refer to locals of this function, shown_fade among them, so frames may be drawn
  // only while it runs.
  window->SetContents([&] { DrawSetup(model, *window, shown_fade); });
  constexpr int kIdleWaitMs = 50;
  while (!model.closed()) {
    if (!window->Frame(kIdleWaitMs)) model.Close();
    // On each pass, at most about 50 ms apart when idle, so a viewer that has been closed does not
    // linger.
    ReapEndedChildren();
  }
  return 0;
}

int Main(int argc, char** argv) {
  int exit_code = 0;
  const auto options = StartProgram(argc, argv, {"setup", kUsage, kSetupScriptHelp}, exit_code);
  if (!options) return exit_code;
  // One installer at a time; the launcher looks at this lock too.
  std::string why;
  // Held in a local until Main returns, and so for the whole run of the window or script.
  const auto lock = platform::InstanceLock::Acquire(kSetupLock, &why);
  if (!lock) {
    std::fprintf(stderr, "setup: %s\n", why.c_str());
    // Finding another installer at work counts as a normal end, with the reason on stderr.
    return 0;
  }

  SetupEnvironment environment;
  const char* home = std::getenv("HOME");
  // getenv gives null when HOME is unset, and a path cannot be built from null.
  environment.home = home != nullptr ? home : "/";
  // Uses the home folder, so that has to be set first.
  environment.drives = InstallDrives(ReadMountTable(), environment.home);
  environment.own_folder = platform::ExecutableFolder();
  return RunWindowOrScript(*options, "setup", std::move(environment),
                           ProgramRun<SetupEnvironment>{RunWindow, RunScript});
}

}  // namespace
}  // namespace vrd::installer

int main(int argc, char** argv) {
  return vrd::installer::Main(argc, argv);
}
