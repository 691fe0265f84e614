// Message boxes: a modal ImGui popup over the picture, answered by its buttons,
// Enter, Escape or the window's close box, while the engine's timer still runs.
#include "platform/sdl/sdl_platform_impl.h"

#include <vector>

#include "platform/sdl/message_choices.h"
#include "platform/text_codec.h"

namespace vrd::platform {
namespace {

constexpr std::uint32_t kMessageBoxFrameMs = 15;
constexpr const char* kMessageBoxPopupId = "###vrd_message_box";

MessageResult FirstAnswer(MessageButtons buttons) {
  return buttons == MessageButtons::YesNo ? MessageResult::Yes : MessageResult::Ok;
}

void DrawIcon(MessageIcon icon) {
  constexpr float kSize = 32.0f;
  const ImVec2 origin = ImGui::GetCursorScreenPos();
  ImGui::Dummy(ImVec2(kSize, kSize));
  if (icon == MessageIcon::None) return;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImVec2 centre(origin.x + kSize / 2, origin.y + kSize / 2);
  const char* glyph = "i";
  ImU32 fill = IM_COL32(32, 96, 200, 255);
  ImU32 ink = IM_COL32(255, 255, 255, 255);
  switch (icon) {
    case MessageIcon::Stop:
      fill = IM_COL32(200, 32, 32, 255);
      glyph = "X";
      break;
    case MessageIcon::Warning:
      fill = IM_COL32(240, 200, 0, 255);
      ink = IM_COL32(0, 0, 0, 255);
      glyph = "!";
      break;
    case MessageIcon::Question:
      glyph = "?";
      break;
    case MessageIcon::Information:
    case MessageIcon::None:
      break;
  }
  if (icon == MessageIcon::Warning) {
    draw->AddTriangleFilled(ImVec2(centre.x, origin.y + 1),
                            ImVec2(origin.x + kSize, origin.y + kSize - 2),
                            ImVec2(origin.x, origin.y + kSize - 2), fill);
  } else {
    draw->AddCircleFilled(centre, kSize / 2, fill);
  }
  const ImVec2 glyph_size = ImGui::CalcTextSize(glyph);
  const float glyph_y = centre.y - glyph_size.y / 2 + (icon == MessageIcon::Warning ? 3.0f : 0.0f);
  draw->AddText(ImVec2(centre.x - glyph_size.x / 2, glyph_y), ink, glyph);
}

}  // namespace

MessageResult CancelAnswer(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok:
      return MessageResult::Ok;
    case MessageButtons::OkCancel:
      return MessageResult::Cancel;
    case MessageButtons::YesNo:
      return MessageResult::No;
  }
  return MessageResult::Ok;
}

void SdlPlatform::DrawMessageBox(MessageBoxState& box) {
  if (!ImGui::IsPopupOpen(kMessageBoxPopupId)) ImGui::OpenPopup(kMessageBoxPopupId);
  const ImVec2 centre(kPlayAreaWidth / 2.0f, CanvasHeight(WindowLayout()) / 2.0f);
  ImGui::SetNextWindowPos(centre, ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  const std::string label = box.title + kMessageBoxPopupId;
  constexpr ImGuiWindowFlags kBoxFlags = ImGuiWindowFlags_AlwaysAutoResize |
                                         ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings;
  if (!ImGui::BeginPopupModal(label.c_str(), nullptr, kBoxFlags)) return;
  if (box.answer) {
    // The answer came from the keyboard or the close box; this frame takes the
    // popup down so the next one shows the picture without it.
    ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
    return;
  }
  DrawIcon(box.icon);
  if (box.icon != MessageIcon::None) ImGui::SameLine(0.0f, 12.0f);
  ImGui::BeginGroup();
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 560.0f);
  ImGui::TextUnformatted(box.text.c_str());
  ImGui::PopTextWrapPos();
  ImGui::EndGroup();
  ImGui::Spacing();
  ImGui::Spacing();

  const std::vector<MessageChoice> choices = MessageChoices(box.buttons, ui_fonts_.japanese);
  constexpr float kButtonWidth = 96.0f;
  const float spacing = ImGui::GetStyle().ItemSpacing.x;
  const float row_width = kButtonWidth * choices.size() + spacing * (choices.size() - 1);
  const float content_width = ImGui::GetWindowContentRegionMax().x - ImGui::GetCursorPosX();
  if (content_width > row_width) {
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (content_width - row_width) / 2);
  }
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (i > 0) ImGui::SameLine();
    if (ImGui::Button(choices[i].label, ImVec2(kButtonWidth, 0.0f))) box.answer = choices[i].result;
  }
  ImGui::EndPopup();
}

void SdlPlatform::NoteHeldButton(const SDL_Event& event) {
  // None of these reach the engine.
  if (event.type == SDL_MOUSEBUTTONDOWN) held_buttons_ |= ButtonMask(event.button.button);
  if (event.type == SDL_MOUSEBUTTONUP) {
    held_buttons_ &= ~ButtonMask(event.button.button);
    engine_buttons_ &= ~ButtonMask(event.button.button);
  }
}

void SdlPlatform::AnswerMessageBoxFromPad(Uint8 sdl_button) {
  RequestUiFrames();
  MessageBoxState& box = *message_boxes_.back();
  if (box.answer) return;
  if (sdl_button == SDL_CONTROLLER_BUTTON_A) box.answer = FirstAnswer(box.buttons);
  if (sdl_button == SDL_CONTROLLER_BUTTON_B) box.answer = CancelAnswer(box.buttons);
}

void SdlPlatform::HandleMessageBoxInput(const SDL_Event& event) {
  RequestUiFrames();
  MessageBoxState& box = *message_boxes_.back();
  NoteHeldButton(event);
  switch (event.type) {
    case SDL_KEYDOWN: {
      // A held key repeating from before the box must not answer it.
      if (event.key.repeat != 0 || box.answer) break;
      const SDL_Keycode keycode = event.key.keysym.sym;
      if (keycode == SDLK_RETURN || keycode == SDLK_KP_ENTER) box.answer = FirstAnswer(box.buttons);
      if (keycode == SDLK_ESCAPE) box.answer = CancelAnswer(box.buttons);
      break;
    }
    default:
      break;
  }
}

MessageResult SdlPlatform::ShowMessageBox(std::string_view text, std::string_view caption,
                                          MessageButtons buttons, MessageIcon icon) {
  MessageBoxState box;
  box.title = Cp932ToUtf8Lossy(caption);
  box.text = Cp932ToUtf8Lossy(text);
  box.buttons = buttons;
  box.icon = icon;
  AddGlyphsFor(box.title + box.text);
  message_boxes_.push_back(&box);
  // A message box is a window of its own elsewhere, named by its caption in the
  // title bar and the task list; here the game's window carries the caption
  // while the box is up.
  const std::string window_title = SDL_GetWindowTitle(window_.get());
  SDL_SetWindowTitle(window_.get(), box.title.c_str());
  while (!box.answer) {
    DrainEvents();
    if (box.answer) break;
    FireDueTimer();
    RenderFrame();
    // Wakes early for input; otherwise paces the box's own frames.
    SDL_WaitEventTimeout(nullptr, kMessageBoxFrameMs);
  }
  RenderFrame();  // closes the popup inside ImGui
  message_boxes_.pop_back();
  SDL_SetWindowTitle(window_.get(), window_title.c_str());
  clicked_strip_ids_.clear();
  RenderFrame();  // the picture without the box
  return *box.answer;
}

}  // namespace vrd::platform
