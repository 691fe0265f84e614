/*
 * Runs the installer's window one frame at a time and puts modal dialogs on top of it. Each frame
 * draws the contents through draw_ and then runs the actions deferred meanwhile. Ask and
 * ChooseFolder block their caller: they wrap draw_ in a function that draws the previous contents
 * and then the dialog, call Frame until there is an answer, and put the old draw_ back. Because
 * they start frames of their own, they must not be called from inside the drawing.
 */
#include "installer/common/installer_window.h"

#include <algorithm>
#include <vector>

#include "platform/sdl/message_choices.h"

namespace vrd::installer {
namespace {

using platform::MessageButtons;
using platform::MessageIcon;
using platform::MessageResult;

constexpr int kModalWaitMs = 16;
constexpr ImGuiWindowFlags kPanelFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoSavedSettings |
                                         ImGuiWindowFlags_NoBringToFrontOnFocus;
constexpr ImGuiWindowFlags kModalFlags =
    ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings;

// The texts of the window's own dialogs, for the font.
constexpr std::string_view kOwnTexts = "はいいいえキャンセル上へ新しいフォルダの名前作成選択";

const char* IconMark(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Stop:
      return "(X)";
    case MessageIcon::Warning:
      return "(!)";
    case MessageIcon::Question:
      return "(?)";
    case MessageIcon::Information:
      return "(i)";
    case MessageIcon::None:
      break;
  }
  return "";
}

}  // namespace

std::unique_ptr<InstallerWindow> InstallerWindow::Open(std::string_view title, int width,
                                                       int height, std::string_view texts) {
  // The texts are passed on together with the dialogs' own, so that the font covers the characters
  // of both.
  auto window = platform::ProgramWindow::Open(title, {width, height},
                                              std::string(texts) + std::string(kOwnTexts));
  if (!window) return nullptr;
  return std::unique_ptr<InstallerWindow>(new InstallerWindow(std::move(window)));
}

InstallerWindow::~InstallerWindow() = default;

bool InstallerWindow::Frame(int wait_ms) {
  const bool open = window_->Frame(wait_ms, [this] { DrawContents(); });
  std::vector<std::function<void()>> actions;
  // The list is emptied before anything runs. An action may open a dialog, whose nested Frame
  // calls would otherwise run the same actions again, and an action deferred by another waits for
  // the next frame.
  actions.swap(deferred_);
  for (const auto& action : actions) action();
  return open;
}

void InstallerWindow::DrawContents() {
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(viewport->Pos);
  ImGui::SetNextWindowSize(viewport->Size);
  // The controls are placed from the client area's corner; the dialogs drawn
  // from inside keep their padding.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  const bool shown = ImGui::Begin("##contents", nullptr, kPanelFlags);
  // Popped right after Begin, which has already taken the zero padding for this window, so that
  // windows opened by draw_ get the normal value.
  ImGui::PopStyleVar();
  if (shown && draw_) draw_();
  // ImGui requires End for every Begin, even when Begin returned false.
  ImGui::End();
}

MessageResult InstallerWindow::Ask(std::string_view title, std::string_view text,
                                   MessageButtons buttons, MessageIcon icon) {
  const std::vector<platform::MessageChoice> choices =
      platform::MessageChoices(buttons, window_->japanese());
  // The order of the choices carries meaning: the last one answers for Escape and for closing the
  // window, the first one for Enter.
  const MessageResult cancel = choices.back().result;
  // ImGui takes the popup's identity only from "###question" on, so the title can vary freely.
  const std::string label = std::string(title) + "###question";
  const std::string body(text);
  std::optional<MessageResult> answer;
  ImVec2 needed(0, 0);
  auto previous = draw_;
  // The function captures this call's locals by reference, so draw_ must be restored before Ask
  // returns.
  draw_ = [&] {
    if (previous) previous();
    // Opened only when not open yet, since the request is reached again on every frame.
    if (!ImGui::IsPopupOpen(label.c_str())) ImGui::OpenPopup(label.c_str());
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    // EndPopup may be called only after BeginPopupModal returned true, hence the early return.
    if (!ImGui::BeginPopupModal(label.c_str(), nullptr, kModalFlags)) return;
    needed = ImGui::GetWindowSize();
    if (icon != MessageIcon::None) {
      ImGui::TextUnformatted(IconMark(icon));
      ImGui::SameLine(0.0f, 12.0f);
    }
    ImGui::TextUnformatted(body.c_str());
    ImGui::Spacing();
    for (std::size_t i = 0; i < choices.size(); ++i) {
      if (i > 0) ImGui::SameLine();
      if (ImGui::Button(choices[i].label, ImVec2(96.0f, 0.0f))) answer = choices[i].result;
    }
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter)) ||
        ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter))) {
      answer = choices.front().result;
    }
    // Checked last, so Escape wins over a button or Enter in the same frame.
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) answer = cancel;
    if (answer) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
  };
  // A small window (the removal program's) grows while a question needs more
  // room than it has, as a message box would stand beside it.
  const platform::ProgramWindow::Size before = window_->ClientSize();
  constexpr int kMargin = 24;
  while (!answer) {
    if (!Frame(kModalWaitMs)) answer = cancel;
    // `needed` is the dialog's size as last drawn, zero until then. With a window 300 wide and a
    // dialog of 400, the wanted width is 424; a dialog that fits leaves the window as it is.
    const int wanted_width = std::max(before.width, static_cast<int>(needed.x) + kMargin);
    const int wanted_height = std::max(before.height, static_cast<int>(needed.y) + kMargin);
    const platform::ProgramWindow::Size shown = window_->ClientSize();
    if (!answer && (wanted_width > shown.width || wanted_height > shown.height)) {
      // Taking the larger of wanted and shown keeps one dimension from shrinking while the other
      // grows.
      window_->Resize({std::max(wanted_width, shown.width), std::max(wanted_height, shown.height)});
    }
  }
  window_->Resize(before);
  draw_ = std::move(previous);
  return *answer;
}

bool InstallerWindow::ChooseFolder(std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::path current = folder.lexically_normal();
  // A path ending in a slash has an empty file name: "/opt/game/" becomes "/opt/game", so that
  // going up leaves the folder itself rather than just dropping the slash.
  if (current.has_parent_path() && !current.has_filename()) current = current.parent_path();
  // Starts at the nearest ancestor that exists, as the suggested folder may not have been made
  // yet. A relative path with no existing part ends up empty and falls back to the root.
  while (!current.empty() && !std::filesystem::is_directory(current, ec)) {
    if (current == current.parent_path()) break;
    current = current.parent_path();
  }
  if (current.empty()) current = "/";
  std::vector<std::string> children;
  auto list = [&] {
    children.clear();
    for (const auto& entry : std::filesystem::directory_iterator(current, ec)) {
      if (entry.is_directory(ec)) children.push_back(entry.path().filename().string());
    }
    // Directory iteration has no defined order, so the names are sorted for display.
    std::sort(children.begin(), children.end());
  };
  list();
  char new_name[256] = "";
  std::optional<bool> chosen;
  constexpr const char* kLabel = "フォルダの選択###chooser";
  auto previous = draw_;
  draw_ = [&] {
    if (previous) previous();
    if (!ImGui::IsPopupOpen(kLabel)) ImGui::OpenPopup(kLabel);
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(viewport->Size.x - 40, viewport->Size.y - 60));
    if (!ImGui::BeginPopupModal(kLabel, nullptr,
                                ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                    ImGuiWindowFlags_NoResize)) {
      return;
    }
    ImGui::TextUnformatted(current.c_str());
    if (ImGui::Button(window_->japanese() ? "上へ" : "Up") && current.has_parent_path() &&
        current != current.parent_path()) {
      current = current.parent_path();
      list();
    }
    // Leaves two rows below the list, for the new folder's name and for the closing buttons.
    const float list_height =
        ImGui::GetContentRegionAvail().y - 2 * ImGui::GetFrameHeightWithSpacing();
    if (ImGui::BeginListBox("##folders", ImVec2(-1, list_height))) {
      std::optional<std::string> enter;
      for (const std::string& child : children) {
        if (ImGui::Selectable(child.c_str(), false, ImGuiSelectableFlags_AllowDoubleClick) &&
            ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) {
          enter = child;
        }
      }
      ImGui::EndListBox();
      // The double-clicked name is copied and acted on only after the loop, because list()
      // rebuilds `children` and would invalidate the iteration.
      if (enter) {
        current /= *enter;
        list();
      }
    }
    ImGui::SetNextItemWidth(240);
    ImGui::InputTextWithHint("##new",
                             window_->japanese() ? "新しいフォルダの名前" : "new folder's name",
                             new_name, sizeof new_name);
    ImGui::SameLine();
    // A name that is empty or contains a slash is ignored, so a click creates at most one folder,
    // directly below the one shown.
    if (ImGui::Button(window_->japanese() ? "新しいフォルダ作成" : "New folder") &&
        new_name[0] != '\0' && std::string_view(new_name).find('/') == std::string_view::npos) {
      std::filesystem::create_directory(current / new_name, ec);
      new_name[0] = '\0';
      list();
    }
    if (ImGui::Button("OK", ImVec2(96, 0))) chosen = true;
    ImGui::SameLine();
    // Comes after OK, so cancelling wins if both happen in one frame.
    if (ImGui::Button(window_->japanese() ? "キャンセル" : "Cancel", ImVec2(96, 0)) ||
        ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) {
      chosen = false;
    }
    if (chosen) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
  };
  while (!chosen) {
    // Closing the window counts as cancelling.
    if (!Frame(kModalWaitMs)) chosen = false;
  }
  draw_ = std::move(previous);
  // The caller's path is written only on OK; after a cancel it is unchanged, even if the user
  // browsed elsewhere or created folders.
  if (*chosen) folder = current;
  return *chosen;
}

}  // namespace vrd::installer
