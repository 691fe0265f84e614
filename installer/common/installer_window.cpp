#include "installer/common/installer_window.h"

#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <vector>

#include "platform/sdl/message_choices.h"
#include "platform/sdl/ui_fonts.h"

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
  std::unique_ptr<InstallerWindow> window(new InstallerWindow());
  window->video_ = std::make_unique<platform::SdlSubsystem>(SDL_INIT_VIDEO);
  if (!window->video_->ok()) return nullptr;
  const std::string title_text(title);
  window->window_.reset(SDL_CreateWindow(title_text.c_str(), SDL_WINDOWPOS_CENTERED,
                                         SDL_WINDOWPOS_CENTERED, width, height, 0));
  if (!window->window_) return nullptr;
  window->renderer_.reset(SDL_CreateRenderer(window->window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!window->renderer_) return nullptr;
  platform::UiFonts fonts = platform::BuildUiFontsFor(std::string(texts) + std::string(kOwnTexts));
  window->fonts_ = std::move(fonts.atlas);
  window->japanese_ = fonts.japanese;
  window->imgui_ = std::make_unique<platform::ImGuiSession>(
      window->window_.get(), window->renderer_.get(), window->fonts_.get());
  if (!window->imgui_->ok()) return nullptr;
  platform::ApplyUiStyle();
  return window;
}

InstallerWindow::~InstallerWindow() {
  // ImGui's renderer backend owns textures of this renderer: it goes first.
  imgui_.reset();
  picture_.reset();
}

bool InstallerWindow::Frame(int wait_ms) {
  SDL_Event event;
  bool have = wait_ms > 0 ? SDL_WaitEventTimeout(&event, wait_ms) != 0 : SDL_PollEvent(&event) != 0;
  while (have) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    // A termination signal arrives as SDL_QUIT and holds until the program ends.
    if (event.type == SDL_QUIT) quit_ = true;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) {
      close_clicked_ = true;
    }
    have = SDL_PollEvent(&event) != 0;
  }
  ImGui_ImplSDLRenderer_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  DrawContents();
  ImGui::Render();
  SDL_SetRenderDrawColor(renderer_.get(), 240, 240, 240, 255);
  SDL_RenderClear(renderer_.get());
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
  SDL_RenderPresent(renderer_.get());
  const bool closed = close_clicked_ || quit_;
  close_clicked_ = false;
  std::vector<std::function<void()>> actions;
  actions.swap(deferred_);
  for (const auto& action : actions) action();
  return !closed;
}

void InstallerWindow::DrawContents() {
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(viewport->Pos);
  ImGui::SetNextWindowSize(viewport->Size);
  // The controls are placed from the client area's corner; the dialogs drawn
  // from inside keep their padding.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  const bool shown = ImGui::Begin("##contents", nullptr, kPanelFlags);
  ImGui::PopStyleVar();
  if (shown && draw_) draw_();
  ImGui::End();
}

MessageResult InstallerWindow::Ask(std::string_view title, std::string_view text,
                                   MessageButtons buttons, MessageIcon icon) {
  const std::vector<platform::MessageChoice> choices = platform::MessageChoices(buttons, japanese_);
  const MessageResult cancel = choices.back().result;
  const std::string label = std::string(title) + "###question";
  const std::string body(text);
  std::optional<MessageResult> answer;
  ImVec2 needed(0, 0);
  auto previous = draw_;
  draw_ = [&] {
    if (previous) previous();
    if (!ImGui::IsPopupOpen(label.c_str())) ImGui::OpenPopup(label.c_str());
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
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
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) answer = cancel;
    if (answer) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
  };
  // A small window (the removal program's) grows while a question needs more
  // room than it has, as a message box would stand beside it.
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_.get(), &width, &height);
  constexpr int kMargin = 24;
  while (!answer) {
    if (!Frame(kModalWaitMs)) answer = cancel;
    const int wanted_width = std::max(width, static_cast<int>(needed.x) + kMargin);
    const int wanted_height = std::max(height, static_cast<int>(needed.y) + kMargin);
    int shown_width = 0;
    int shown_height = 0;
    SDL_GetWindowSize(window_.get(), &shown_width, &shown_height);
    if (!answer && (wanted_width > shown_width || wanted_height > shown_height)) {
      SDL_SetWindowSize(window_.get(), std::max(wanted_width, shown_width),
                        std::max(wanted_height, shown_height));
    }
  }
  SDL_SetWindowSize(window_.get(), width, height);
  draw_ = std::move(previous);
  return *answer;
}

bool InstallerWindow::ChooseFolder(std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::path current = folder.lexically_normal();
  if (current.has_parent_path() && !current.has_filename()) current = current.parent_path();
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
    if (ImGui::Button(japanese_ ? "上へ" : "Up") && current.has_parent_path() &&
        current != current.parent_path()) {
      current = current.parent_path();
      list();
    }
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
      if (enter) {
        current /= *enter;
        list();
      }
    }
    ImGui::SetNextItemWidth(240);
    ImGui::InputTextWithHint("##new", japanese_ ? "新しいフォルダの名前" : "new folder's name",
                             new_name, sizeof new_name);
    ImGui::SameLine();
    if (ImGui::Button(japanese_ ? "新しいフォルダ作成" : "New folder") && new_name[0] != '\0' &&
        std::string_view(new_name).find('/') == std::string_view::npos) {
      std::filesystem::create_directory(current / new_name, ec);
      new_name[0] = '\0';
      list();
    }
    if (ImGui::Button("OK", ImVec2(96, 0))) chosen = true;
    ImGui::SameLine();
    if (ImGui::Button(japanese_ ? "キャンセル" : "Cancel", ImVec2(96, 0)) ||
        ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) {
      chosen = false;
    }
    if (chosen) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
  };
  while (!chosen) {
    if (!Frame(kModalWaitMs)) chosen = false;
  }
  draw_ = std::move(previous);
  if (*chosen) folder = current;
  return *chosen;
}

void InstallerWindow::SetPicture(std::span<const std::uint8_t> rgb, int width, int height) {
  if (!picture_) {
    picture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB24,
                                     SDL_TEXTUREACCESS_STREAMING, width, height));
    picture_width_ = width;
    picture_height_ = height;
  }
  if (picture_ && width == picture_width_ && height == picture_height_ &&
      rgb.size() >= static_cast<std::size_t>(width) * height * 3) {
    SDL_UpdateTexture(picture_.get(), nullptr, rgb.data(), width * 3);
  }
}

void InstallerWindow::DrawPicture(float x, float y) {
  if (!picture_) return;
  ImGui::SetCursorPos(ImVec2(x, y));
  ImGui::Image(static_cast<ImTextureID>(picture_.get()),
               ImVec2(static_cast<float>(picture_width_), static_cast<float>(picture_height_)));
}

}  // namespace vrd::installer
