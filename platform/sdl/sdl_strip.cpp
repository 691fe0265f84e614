// The button strip above the play area: its buttons, drawn with ImGui, and their
// clicks passed to the engine.
#include "platform/sdl/sdl_platform_impl.h"

#include "platform/sdl/ui_fonts.h"
#include "platform/text_codec.h"

namespace vrd::platform {

void SdlPlatform::DrawStrip() {
  ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
  ImGui::SetNextWindowSize(ImVec2(static_cast<float>(kPlayAreaWidth), kStripHeight));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(4.0f, 2.0f));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                      ImVec2(8.0f, (kStripHeight - 4 - kUiFontPixels) / 2));
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4.0f, 0.0f));
  // The default minimum (32 px) would spill the strip over the play area.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1.0f, 1.0f));
  constexpr ImGuiWindowFlags kStripFlags =
      ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
      ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav |
      ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoFocusOnAppearing;
  if (ImGui::Begin("##vrd_strip", nullptr, kStripFlags)) {
    // Nothing on the strip answers while a message box, dialog or menu is up.
    const bool box_up = !message_boxes_.empty() || !modals_.empty();
    for (std::size_t i = 0; i < strip_buttons_.size(); ++i) {
      const StripEntry& entry = strip_buttons_[i];
      if (i > 0) ImGui::SameLine();
      ImGui::PushID(entry.id);
      ImGui::BeginDisabled(!entry.enabled || box_up);
      if (ImGui::Button(entry.label.c_str())) clicked_strip_ids_.push_back(entry.id);
      ImGui::EndDisabled();
      ImGui::PopID();
    }
  }
  ImGui::End();
  ImGui::PopStyleVar(5);
}

void SdlPlatform::DispatchStripClicks() {
  if (clicked_strip_ids_.empty()) return;
  std::vector<int> clicked;
  clicked.swap(clicked_strip_ids_);
  if (!message_boxes_.empty() || !modals_.empty()) return;
  EventSink* sink = Sink();
  if (sink == nullptr) return;
  for (const int id : clicked) sink->StripButtonClick(id);
}

void SdlPlatform::SetStripButtons(std::span<const StripButton> buttons) {
  strip_buttons_.clear();
  for (const StripButton& button : buttons) {
    strip_buttons_.push_back(
        StripEntry{button.id, Cp932ToUtf8Lossy(button.caption), button.enabled});
  }
  needs_redraw_ = true;
}

void SdlPlatform::SetStripVisible(bool visible) {
  strip_visible_ = visible;
  needs_redraw_ = true;
}

}  // namespace vrd::platform
