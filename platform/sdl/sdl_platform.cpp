#include "platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/sdl/canvas_layout.h"
#include "platform/sdl/japanese_font.h"
#include "platform/sdl/sdl_audio_output.h"
#include "platform/sdl/sdl_key_map.h"
#include "platform/sdl/sdl_test_hooks.h"
#include "platform/sdl/window_size_file.h"
#include "platform/text_codec.h"

namespace vrd::platform {
namespace {

constexpr int kPlayAreaStride = kPlayAreaWidth * 3;
constexpr float kUiFontPixels = 16.0f;
// A drag of the window border sends a stream of size changes; the size is
// written once the stream has been quiet this long.
constexpr std::uint32_t kSizeSaveDelayMs = 500;
// Frames drawn only for the widgets (hover, a strip click) are spaced at least
// this far apart, so a moving mouse does not make the engine's loop render flat out.
constexpr std::uint32_t kUiFrameSpacingMs = 15;
constexpr std::uint32_t kMessageBoxFrameMs = 15;
constexpr const char* kMessageBoxPopupId = "###vrd_message_box";

struct WindowDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
struct TextureDeleter {
  void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

// One reference on an SDL subsystem; SDL counts them, so several holders can
// coexist and the last one out shuts the subsystem down.
class SdlSubsystem {
 public:
  explicit SdlSubsystem(Uint32 flags) : flags_(flags), ok_(SDL_InitSubSystem(flags) == 0) {}
  ~SdlSubsystem() {
    if (ok_) SDL_QuitSubSystem(flags_);
  }
  SdlSubsystem(const SdlSubsystem&) = delete;
  SdlSubsystem& operator=(const SdlSubsystem&) = delete;
  bool ok() const { return ok_; }

 private:
  Uint32 flags_;
  bool ok_;
};

// The ImGui context with both backends attached; torn down in reverse order.
class ImGuiSession {
 public:
  // `fonts` (may be null: ImGui's own) must outlive the session.
  ImGuiSession(SDL_Window* window, SDL_Renderer* renderer, ImFontAtlas* fonts) {
    context_ = ImGui::CreateContext(fonts);
    ImGuiIO& io = ImGui::GetIO();
    // Nothing of the widgets' state should land in the working directory.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    platform_ok_ = ImGui_ImplSDL2_InitForSDLRenderer(window);
    renderer_ok_ = platform_ok_ && ImGui_ImplSDLRenderer_Init(renderer);
  }
  ~ImGuiSession() {
    if (renderer_ok_) ImGui_ImplSDLRenderer_Shutdown();
    if (platform_ok_) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context_);
  }
  ImGuiSession(const ImGuiSession&) = delete;
  ImGuiSession& operator=(const ImGuiSession&) = delete;
  bool ok() const { return renderer_ok_; }

 private:
  ImGuiContext* context_ = nullptr;
  bool platform_ok_ = false;
  bool renderer_ok_ = false;
};

// Loads the Japanese UI font into `atlas`; false leaves it without a font.
bool LoadJapaneseFont(ImFontAtlas& atlas) {
  const std::optional<std::filesystem::path> path = FindJapaneseFontFile();
  if (!path) return false;
  std::ifstream in(*path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size <= 0) return false;
  in.seekg(0);
  // The atlas takes ownership and frees with ImGui's allocator.
  void* data = ImGui::MemAlloc(static_cast<std::size_t>(size));
  if (!in.read(static_cast<char*>(data), size)) {
    ImGui::MemFree(data);
    return false;
  }
  ImFontConfig config;
  // Oversampling would triple an atlas that already holds thousands of kanji;
  // at 16 px snapped to the pixel grid the difference does not show.
  config.OversampleH = 1;
  config.OversampleV = 1;
  config.PixelSnapH = true;
  // Rasterising every common kanji takes most of a second at start-up; the
  // window's own texts need kana and a handful of kanji. Texts shown by the
  // window that bring new kanji add them to kUiKanji.
  static const ImVector<ImWchar> ranges = [] {
    static const char kUiKanji[] =
        "終了設定先実行読込確認認終解除保存読込削除閉音量文字速度画面全体表示"
        "名前変更記録場面回想鑑賞既読未読自動送飛戻進選択肢次前上下左右";
    static const ImWchar kScripts[] = {
        0x0020, 0x00FF,  // ASCII and Latin-1
        0x2000, 0x206F,  // punctuation
        0x3000, 0x30FF,  // CJK punctuation, hiragana, katakana
        0x31F0, 0x31FF,  // katakana extensions
        0xFF00, 0xFFEF,  // full-width and half-width forms
        0,
    };
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(kScripts);
    builder.AddText(kUiKanji);
    ImVector<ImWchar> built;
    builder.BuildRanges(&built);
    return built;
  }();
  ImFont* font =
      atlas.AddFontFromMemoryTTF(data, static_cast<int>(size), kUiFontPixels, &config, ranges.Data);
  return font != nullptr;
}

struct UiFonts {
  std::unique_ptr<ImFontAtlas> atlas;
  bool japanese = false;
};

// The interface font atlas, rasterised and ready for upload. It needs no
// ImGui context, so it is built on a helper thread while SDL sets up the
// window and renderer.
UiFonts BuildUiFonts() {
  UiFonts fonts;
  fonts.atlas = std::make_unique<ImFontAtlas>();
  fonts.japanese = LoadJapaneseFont(*fonts.atlas);
  if (!fonts.japanese) fonts.atlas->AddFontDefault();
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  fonts.atlas->GetTexDataAsRGBA32(&pixels, &width, &height);
  return fonts;
}

// Without a GPU render node, OpenGL would be drawn on the processor by Mesa,
// and loading that costs about a fifth of a second before the first frame;
// SDL's own software renderer does the same work for this canvas and starts
// at once. A renderer named in SDL_RENDER_DRIVER still wins.
bool PreferSoftwareRenderer() {
  if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr) return false;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().starts_with("renderD")) return false;
  }
  return true;
}

void ApplyUiStyle() {
  ImGui::StyleColorsLight();
  ImGuiStyle& style = ImGui::GetStyle();
  style.WindowRounding = 0.0f;
  style.FrameRounding = 2.0f;
  style.PopupRounding = 0.0f;
  style.WindowBorderSize = 1.0f;
}

MessageResult FirstAnswer(MessageButtons buttons) {
  return buttons == MessageButtons::YesNo ? MessageResult::Yes : MessageResult::Ok;
}

// What Escape or closing the window means: the negative choice, or OK when OK
// is the only one.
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

Uint32 ButtonMask(Uint8 sdl_button) {
  return SDL_BUTTON(sdl_button);
}

std::optional<MouseButton> EngineButton(Uint8 sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT:
      return MouseButton::Left;
    case SDL_BUTTON_RIGHT:
      return MouseButton::Right;
    case SDL_BUTTON_MIDDLE:
      return MouseButton::Middle;
    default:
      return std::nullopt;
  }
}

struct MessageBoxState {
  std::string title;  // UTF-8
  std::string text;   // UTF-8
  MessageButtons buttons = MessageButtons::Ok;
  MessageIcon icon = MessageIcon::None;
  std::optional<MessageResult> answer;
};

struct StripEntry {
  int id = 0;
  std::string label;  // UTF-8
  bool enabled = true;
};

class SdlPlatform : public Platform {
 public:
  SdlPlatform() = default;
  ~SdlPlatform() override;

  // Everything that can fail happens here, so a half-built platform is never handed out.
  bool Open(const SdlPlatformOptions& options);

  std::uint32_t TickCount() override { return SDL_GetTicks(); }
  void Sleep(std::uint32_t ms) override { SDL_Delay(ms); }
  std::uint32_t RandomSeed() override { return static_cast<std::uint32_t>(std::time(nullptr)); }
  void Present(const FrameView& frame) override;
  void SetTitle(std::string_view title) override;
  MessageResult ShowMessageBox(std::string_view text, std::string_view caption,
                               MessageButtons buttons, MessageIcon icon) override;
  WindowRect GetWindowRect() override;
  void SetWindowRect(const WindowRect& rect) override;
  ScreenSize GetScreenSize() override;
  bool EnterScreenMode(ScreenMode mode) override;
  void LeaveScreenMode() override;
  void SetStripButtons(std::span<const StripButton> buttons) override;
  void SetStripVisible(bool visible) override;
  bool HasSoundOutput() override;
  SoundDevice& Sound() override;

  std::vector<std::uint8_t> ReadBackPlayArea();

 protected:
  void PumpInput() override;

 private:
  bool CreateTextures();
  void DrainEvents();
  void HandleEvent(const SDL_Event& event);
  void HandleWindowEvent(const SDL_WindowEvent& event);
  void HandleMessageBoxInput(const SDL_Event& event);
  void DispatchMouseButton(const SDL_MouseButtonEvent& event);
  void DispatchMouseMotion(const SDL_MouseMotionEvent& event);
  void DispatchMouseWheel(const SDL_MouseWheelEvent& event);
  void DispatchKey(const SDL_KeyboardEvent& event);
  void DispatchText(const SDL_TextInputEvent& event);
  void DispatchStripClicks();
  void RequestClose();
  void ToggleDesktopFullScreen();
  void NoteWindowSize(int width, int height);
  void SaveWindowSizeIfDue(bool force);
  void ApplyClientRect(const WindowRect& rect);

  void RenderFrame();
  void DrawWidgets();
  void DrawStrip();
  void DrawMessageBox(MessageBoxState& box);

  CanvasLayout WindowLayout() const;
  ShiftState Shift(Uint16 modifiers) const;
  void RequestUiFrames() { ui_frames_pending_ = 3; }

  SdlPlatformOptions options_;
  // Declared in construction order: members are destroyed bottom-up, ImGui
  // first (it owns a texture of the renderer), SDL video last.
  std::unique_ptr<SdlSubsystem> video_;
  std::unique_ptr<SdlSubsystem> audio_;
  WindowPtr window_;
  RendererPtr renderer_;
  TexturePtr play_texture_;
  // Strip and play area at their logical size; scaled to the window in one copy
  // so the widgets and the picture always line up.
  TexturePtr canvas_;
  std::unique_ptr<ImFontAtlas> ui_fonts_;  // outlives the session that uses it
  std::unique_ptr<ImGuiSession> imgui_;

  std::vector<std::uint8_t> play_pixels_ =
      std::vector<std::uint8_t>(static_cast<std::size_t>(kPlayAreaStride) * kPlayAreaHeight);
  bool japanese_font_ = false;
  std::vector<StripEntry> strip_buttons_;
  bool strip_visible_ = true;
  std::vector<int> clicked_strip_ids_;
  std::vector<MessageBoxState*> message_boxes_;  // innermost last

  ScreenMode screen_mode_ = ScreenMode::Window;
  bool desktop_full_screen_ = false;
  WindowRect windowed_rect_{};  // restored by LeaveScreenMode

  std::optional<WindowSize> size_to_save_;
  std::uint32_t size_changed_at_ = 0;

  Uint32 held_buttons_ = 0;           // every mouse button down, as SDL_BUTTON masks
  Uint32 engine_buttons_ = 0;         // those whose press reached the engine
  std::optional<SDL_Point> pointer_;  // window pixels, from the last mouse event
  PointerRegion pointer_region_ = PointerRegion::Outside;
  std::vector<SDL_Keycode> swallowed_keys_;  // pressed for the platform; their release is too

  bool needs_redraw_ = false;
  int ui_frames_pending_ = 0;
  std::uint32_t last_frame_at_ = 0;
  bool rendering_ = false;
  std::optional<bool> has_sound_output_;
  // Opened on the first Sound() call; closed before the audio subsystem goes.
  std::unique_ptr<SdlAudioOutput> audio_output_;
  bool audio_output_tried_ = false;
  NullSoundDevice no_sound_;
};

SdlPlatform::~SdlPlatform() {
  SaveWindowSizeIfDue(/*force=*/true);
  if (window_) SDL_StopTextInput();
}

bool SdlPlatform::Open(const SdlPlatformOptions& options) {
  options_ = options;
  // Closing the window must reach the engine as a request, never end the event
  // stream on its own; SIGINT still arrives as SDL_QUIT.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  std::future<UiFonts> fonts;
  try {
    fonts = std::async(std::launch::async, BuildUiFonts);
  } catch (const std::system_error&) {
    fonts = std::async(std::launch::deferred, BuildUiFonts);  // built when needed, here
  }
  video_ = std::make_unique<SdlSubsystem>(SDL_INIT_VIDEO);
  if (!video_->ok()) return false;

  int x = SDL_WINDOWPOS_CENTERED;
  int y = SDL_WINDOWPOS_CENTERED;
  int width = kPlayAreaWidth;
  int height = CanvasHeight(/*strip_visible=*/true);
  if (options.initial_rect) {
    x = options.initial_rect->left;
    y = options.initial_rect->top;
    if (options.initial_rect->width > 0 && options.initial_rect->height > 0) {
      width = options.initial_rect->width;
      height = options.initial_rect->height;
    }
  }
  if (!options.window_state_file.empty()) {
    if (const std::optional<WindowSize> remembered = LoadWindowSize(options.window_state_file)) {
      width = remembered->width;
      height = remembered->height;
    }
  }
  window_.reset(SDL_CreateWindow("", x, y, width, height, SDL_WINDOW_RESIZABLE));
  if (!window_) return false;
  SDL_SetWindowMinimumSize(window_.get(), kPlayAreaWidth / 4, CanvasHeight(true) / 4);

  // No vsync: the engine paces its own frames, and a present must not block it.
  if (PreferSoftwareRenderer()) {
    // The window surface itself must not go through OpenGL either.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  } else {
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1,
                                       SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE));
  }
  if (!renderer_) {
    renderer_.reset(
        SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE));
  }
  if (!renderer_ || !CreateTextures()) return false;

  UiFonts built = fonts.get();
  ui_fonts_ = std::move(built.atlas);
  japanese_font_ = built.japanese;
  imgui_ = std::make_unique<ImGuiSession>(window_.get(), renderer_.get(), ui_fonts_.get());
  if (!imgui_->ok()) return false;
  ApplyUiStyle();

  windowed_rect_ = GetWindowRect();
  SDL_StartTextInput();
  RenderFrame();
  return true;
}

bool SdlPlatform::CreateTextures() {
  play_texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_BGR24,
                                        SDL_TEXTUREACCESS_STREAMING, kPlayAreaWidth,
                                        kPlayAreaHeight));
  canvas_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                  SDL_TEXTUREACCESS_TARGET, kPlayAreaWidth,
                                  CanvasHeight(/*strip_visible=*/true)));
  if (!play_texture_ || !canvas_) return false;
  return SDL_UpdateTexture(play_texture_.get(), nullptr, play_pixels_.data(), kPlayAreaStride) == 0;
}

// ---- Presentation --------------------------------------------------------

void SdlPlatform::Present(const FrameView& frame) {
  if (frame.pixels == nullptr) return;
  const int rows = std::min(frame.height, kPlayAreaHeight);
  const std::size_t row_bytes = static_cast<std::size_t>(std::min(frame.width, kPlayAreaWidth)) * 3;
  if (rows < kPlayAreaHeight || row_bytes < static_cast<std::size_t>(kPlayAreaStride)) {
    std::fill(play_pixels_.begin(), play_pixels_.end(), 0);
  }
  for (int row = 0; row < rows; ++row) {
    std::memcpy(play_pixels_.data() + static_cast<std::size_t>(row) * kPlayAreaStride,
                frame.pixels + frame.stride * static_cast<std::size_t>(row), row_bytes);
  }
  SDL_UpdateTexture(play_texture_.get(), nullptr, play_pixels_.data(), kPlayAreaStride);
  RenderFrame();
}

void SdlPlatform::RenderFrame() {
  // A widget callback never re-enters here, but a sink handler could reach
  // Present while a frame is being built; ImGui cannot nest frames.
  if (rendering_) return;
  rendering_ = true;
  SDL_Renderer* renderer = renderer_.get();
  const int canvas_height = CanvasHeight(strip_visible_);

  SDL_SetRenderTarget(renderer, canvas_.get());
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  const SDL_Rect play_rect{0, canvas_height - kPlayAreaHeight, kPlayAreaWidth, kPlayAreaHeight};
  SDL_RenderCopy(renderer, play_texture_.get(), nullptr, &play_rect);
  DrawWidgets();

  SDL_SetRenderTarget(renderer, nullptr);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  CanvasLayout output_layout = WindowLayout();
  SDL_GetRendererOutputSize(renderer, &output_layout.window_width, &output_layout.window_height);
  const CanvasPlacement placement = PlaceCanvas(output_layout);
  const bool whole_factor = placement.width % kPlayAreaWidth == 0 &&
                            placement.height % canvas_height == 0 &&
                            placement.width / kPlayAreaWidth == placement.height / canvas_height;
  SDL_SetTextureScaleMode(canvas_.get(), whole_factor ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  const SDL_Rect source{0, 0, kPlayAreaWidth, canvas_height};
  const SDL_Rect target{placement.x, placement.y, placement.width, placement.height};
  SDL_RenderCopy(renderer, canvas_.get(), &source, &target);
  SDL_RenderPresent(renderer);

  needs_redraw_ = false;
  if (ui_frames_pending_ > 0) --ui_frames_pending_;
  last_frame_at_ = SDL_GetTicks();
  rendering_ = false;
}

void SdlPlatform::DrawWidgets() {
  ImGui_ImplSDLRenderer_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  // The widgets live on the logical canvas, not on the window: give ImGui the
  // canvas size and the pointer mapped back through the letterbox.
  const int canvas_height = CanvasHeight(strip_visible_);
  io.DisplaySize = ImVec2(static_cast<float>(kPlayAreaWidth), static_cast<float>(canvas_height));
  io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
  // The pointer as the events told it, not as the backend polls it: the strip
  // then reacts to exactly the clicks that were kept from the play area.
  io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
  if (pointer_) {
    const PlayAreaPoint point = WindowToPlayArea(WindowLayout(), pointer_->x, pointer_->y);
    io.MousePos = ImVec2(static_cast<float>(point.x),
                         static_cast<float>(point.y + canvas_height - kPlayAreaHeight));
  }
  if (io.DeltaTime <= 0.0f) io.DeltaTime = 1.0f / 1000.0f;
  ImGui::NewFrame();
  if (strip_visible_) DrawStrip();
  if (!message_boxes_.empty()) DrawMessageBox(*message_boxes_.back());
  ImGui::Render();
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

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
    const bool box_up = !message_boxes_.empty();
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

void SdlPlatform::DrawMessageBox(MessageBoxState& box) {
  if (!ImGui::IsPopupOpen(kMessageBoxPopupId)) ImGui::OpenPopup(kMessageBoxPopupId);
  const ImVec2 centre(kPlayAreaWidth / 2.0f, CanvasHeight(strip_visible_) / 2.0f);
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

  struct Choice {
    const char* label;
    MessageResult result;
  };
  std::vector<Choice> choices;
  switch (box.buttons) {
    case MessageButtons::Ok:
      choices = {{"OK", MessageResult::Ok}};
      break;
    case MessageButtons::OkCancel:
      choices = {{"OK", MessageResult::Ok},
                 {japanese_font_ ? "キャンセル" : "Cancel", MessageResult::Cancel}};
      break;
    case MessageButtons::YesNo:
      choices = {{japanese_font_ ? "はい" : "Yes", MessageResult::Yes},
                 {japanese_font_ ? "いいえ" : "No", MessageResult::No}};
      break;
  }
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

// ---- Input ---------------------------------------------------------------

void SdlPlatform::PumpInput() {
  DrainEvents();
  const std::uint32_t now = SDL_GetTicks();
  const bool ui_frame_due = ui_frames_pending_ > 0 && now - last_frame_at_ >= kUiFrameSpacingMs;
  if (needs_redraw_ || ui_frame_due) RenderFrame();
  DispatchStripClicks();
  SaveWindowSizeIfDue(/*force=*/false);
}

void SdlPlatform::DrainEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
}

void SdlPlatform::HandleEvent(const SDL_Event& event) {
  // ImGui sees everything first: it keeps its own button and key state even
  // for input the engine gets.
  ImGui_ImplSDL2_ProcessEvent(&event);
  switch (event.type) {
    case SDL_MOUSEMOTION:
      pointer_ = SDL_Point{event.motion.x, event.motion.y};
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      pointer_ = SDL_Point{event.button.x, event.button.y};
      break;
    default:
      break;
  }
  switch (event.type) {
    case SDL_QUIT:
      RequestClose();
      return;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(event.window);
      return;
    case SDL_RENDER_TARGETS_RESET:
      needs_redraw_ = true;
      return;
    case SDL_RENDER_DEVICE_RESET:
      // Every texture of the old device is gone; the picture survives in
      // play_pixels_ and the font is rebuilt by the backend.
      ImGui_ImplSDLRenderer_DestroyDeviceObjects();
      CreateTextures();
      needs_redraw_ = true;
      return;
    default:
      break;
  }
  if (!message_boxes_.empty()) {
    HandleMessageBoxInput(event);
    return;
  }
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      DispatchMouseButton(event.button);
      break;
    case SDL_MOUSEMOTION:
      DispatchMouseMotion(event.motion);
      break;
    case SDL_MOUSEWHEEL:
      DispatchMouseWheel(event.wheel);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      DispatchKey(event.key);
      break;
    case SDL_TEXTINPUT:
      DispatchText(event.text);
      break;
    default:
      break;
  }
}

void SdlPlatform::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      RequestClose();
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      NoteWindowSize(event.data1, event.data2);
      needs_redraw_ = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      needs_redraw_ = true;
      break;
    case SDL_WINDOWEVENT_LEAVE:
      pointer_.reset();
      pointer_region_ = PointerRegion::Outside;
      RequestUiFrames();
      break;
    default:
      break;
  }
}

void SdlPlatform::RequestClose() {
  if (!message_boxes_.empty()) {
    MessageBoxState& box = *message_boxes_.back();
    if (!box.answer) box.answer = CancelAnswer(box.buttons);
    return;
  }
  if (EventSink* sink = Sink()) sink->CloseRequested();
}

void SdlPlatform::HandleMessageBoxInput(const SDL_Event& event) {
  RequestUiFrames();
  MessageBoxState& box = *message_boxes_.back();
  switch (event.type) {
    // Presses and releases are still counted so the engine's view of held
    // buttons is right once the box is gone; none of them reach the engine.
    case SDL_MOUSEBUTTONDOWN:
      held_buttons_ |= ButtonMask(event.button.button);
      break;
    case SDL_MOUSEBUTTONUP:
      held_buttons_ &= ~ButtonMask(event.button.button);
      engine_buttons_ &= ~ButtonMask(event.button.button);
      break;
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

CanvasLayout SdlPlatform::WindowLayout() const {
  CanvasLayout layout;
  SDL_GetWindowSize(window_.get(), &layout.window_width, &layout.window_height);
  layout.strip_visible = strip_visible_;
  layout.integer_scaling = options_.integer_scaling;
  return layout;
}

ShiftState SdlPlatform::Shift(Uint16 modifiers) const {
  ShiftState shift;
  shift.shift = (modifiers & KMOD_SHIFT) != 0;
  shift.ctrl = (modifiers & KMOD_CTRL) != 0;
  shift.alt = (modifiers & KMOD_ALT) != 0;
  shift.left = (held_buttons_ & SDL_BUTTON_LMASK) != 0;
  shift.right = (held_buttons_ & SDL_BUTTON_RMASK) != 0;
  shift.middle = (held_buttons_ & SDL_BUTTON_MMASK) != 0;
  return shift;
}

void SdlPlatform::DispatchMouseButton(const SDL_MouseButtonEvent& event) {
  const PlayAreaPoint point = WindowToPlayArea(WindowLayout(), event.x, event.y);
  if (point.region == PointerRegion::Strip) RequestUiFrames();
  const Uint32 mask = ButtonMask(event.button);
  const std::optional<MouseButton> button = EngineButton(event.button);
  EventSink* sink = Sink();
  if (event.type == SDL_MOUSEBUTTONDOWN) {
    // The held state is updated first: a press reports its own button as held,
    // a release no longer does.
    held_buttons_ |= mask;
    if (!button || point.region != PointerRegion::PlayArea) return;
    engine_buttons_ |= mask;
    if (sink != nullptr) sink->PBMouseDown(*button, Shift(SDL_GetModState()), point.x, point.y);
    return;
  }
  held_buttons_ &= ~mask;
  if (!button || (engine_buttons_ & mask) == 0) return;
  engine_buttons_ &= ~mask;
  if (sink != nullptr) sink->PBMouseUp(*button, Shift(SDL_GetModState()), point.x, point.y);
}

void SdlPlatform::DispatchMouseMotion(const SDL_MouseMotionEvent& event) {
  const PlayAreaPoint point = WindowToPlayArea(WindowLayout(), event.x, event.y);
  // Hover highlights on the strip need frames while the pointer is on it and
  // one more when it leaves.
  if (point.region == PointerRegion::Strip || pointer_region_ == PointerRegion::Strip) {
    RequestUiFrames();
  }
  pointer_region_ = point.region;
  if (point.region != PointerRegion::PlayArea && engine_buttons_ == 0) return;
  if (EventSink* sink = Sink()) sink->PBMouseMove(Shift(SDL_GetModState()), point.x, point.y);
}

void SdlPlatform::DispatchMouseWheel(const SDL_MouseWheelEvent& event) {
  float notches = event.preciseY;
  if (event.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
  const int delta = static_cast<int>(std::lround(notches * 120.0f));
  if (delta == 0) return;
  const PlayAreaPoint point = WindowToPlayArea(WindowLayout(), event.mouseX, event.mouseY);
  if (EventSink* sink = Sink())
    sink->FormMouseWheel(Shift(SDL_GetModState()), delta, point.x, point.y);
}

void SdlPlatform::DispatchKey(const SDL_KeyboardEvent& event) {
  const SDL_Keycode keycode = event.keysym.sym;
  const auto swallowed = std::find(swallowed_keys_.begin(), swallowed_keys_.end(), keycode);
  if (event.type == SDL_KEYUP && swallowed != swallowed_keys_.end()) {
    swallowed_keys_.erase(swallowed);
    return;
  }
  if (event.type == SDL_KEYDOWN) {
    if (swallowed != swallowed_keys_.end()) return;  // auto-repeat of a platform key
    const bool alt_enter =
        (keycode == SDLK_RETURN || keycode == SDLK_KP_ENTER) && (event.keysym.mod & KMOD_ALT) != 0;
    if (alt_enter || keycode == SDLK_F11) {
      swallowed_keys_.push_back(keycode);
      ToggleDesktopFullScreen();
      return;
    }
  }
  EventSink* sink = Sink();
  if (sink == nullptr) return;
  const Key key = KeyFromSdl(keycode);
  if (event.type == SDL_KEYUP) {
    if (key != Key::None) sink->FormKeyUp(key, Shift(event.keysym.mod));
    return;
  }
  if (key != Key::None) sink->FormKeyDown(key, Shift(event.keysym.mod));
  // These keys make no text input in SDL, but a form's key-press handler gets them.
  if (const char control = ControlCharFromSdl(keycode); control != 0) sink->FormKeyPress(control);
}

void SdlPlatform::DispatchText(const SDL_TextInputEvent& event) {
  EventSink* sink = Sink();
  if (sink == nullptr) return;
  // The engine's key-press handlers take single-byte characters; composed
  // (non-ASCII) text has no CP932 single-byte form worth guessing at.
  for (const char* text = event.text; *text != '\0'; ++text) {
    const unsigned char byte = static_cast<unsigned char>(*text);
    if (byte >= 0x20 && byte < 0x80) sink->FormKeyPress(*text);
  }
}

void SdlPlatform::DispatchStripClicks() {
  if (clicked_strip_ids_.empty()) return;
  std::vector<int> clicked;
  clicked.swap(clicked_strip_ids_);
  if (!message_boxes_.empty()) return;
  EventSink* sink = Sink();
  if (sink == nullptr) return;
  for (const int id : clicked) sink->StripButtonClick(id);
}

// ---- Window and screen modes ----------------------------------------------

void SdlPlatform::ToggleDesktopFullScreen() {
  // In the engine's own screen modes the engine owns the window's shape.
  if (screen_mode_ != ScreenMode::Window) return;
  const bool enter = !desktop_full_screen_;
  if (SDL_SetWindowFullscreen(window_.get(), enter ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
    desktop_full_screen_ = enter;
  }
  needs_redraw_ = true;
}

void SdlPlatform::NoteWindowSize(int width, int height) {
  const Uint32 flags = SDL_GetWindowFlags(window_.get());
  // Only a size the player chose for the plain window is worth bringing back.
  const bool plain_window = screen_mode_ == ScreenMode::Window && !desktop_full_screen_ &&
                            (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) == 0;
  if (!plain_window || options_.window_state_file.empty()) return;
  size_to_save_ = WindowSize{width, height};
  size_changed_at_ = SDL_GetTicks();
}

void SdlPlatform::SaveWindowSizeIfDue(bool force) {
  if (!size_to_save_) return;
  if (!force && SDL_GetTicks() - size_changed_at_ < kSizeSaveDelayMs) return;
  // A failed write is not worth interrupting the game for; the next resize tries again.
  SaveWindowSize(options_.window_state_file, *size_to_save_);
  size_to_save_.reset();
}

WindowRect SdlPlatform::GetWindowRect() {
  // The client area, without the frame: SDL learns the frame's size only after
  // the window manager has decorated the window, and a rectangle saved with a
  // frame and restored before it is known would creep across the screen run by run.
  WindowRect rect;
  SDL_GetWindowPosition(window_.get(), &rect.left, &rect.top);
  SDL_GetWindowSize(window_.get(), &rect.width, &rect.height);
  return rect;
}

void SdlPlatform::ApplyClientRect(const WindowRect& rect) {
  if (rect.width > 0 && rect.height > 0) SDL_SetWindowSize(window_.get(), rect.width, rect.height);
  SDL_SetWindowPosition(window_.get(), rect.left, rect.top);
  needs_redraw_ = true;
}

void SdlPlatform::SetWindowRect(const WindowRect& rect) {
  if (screen_mode_ != ScreenMode::Window) {
    // Takes effect when the screen mode is left.
    windowed_rect_ = rect;
    return;
  }
  ApplyClientRect(rect);
}

ScreenSize SdlPlatform::GetScreenSize() {
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_.get()));
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(display, &mode) != 0) return {};
  return ScreenSize{mode.w, mode.h};
}

bool SdlPlatform::EnterScreenMode(ScreenMode mode) {
  if (mode == ScreenMode::Window) {
    LeaveScreenMode();
    return true;
  }
  if (screen_mode_ == ScreenMode::Window) {
    if (desktop_full_screen_) {
      SDL_SetWindowFullscreen(window_.get(), 0);
      desktop_full_screen_ = false;
    }
    windowed_rect_ = GetWindowRect();
  }
  if (mode == ScreenMode::Borderless) {
    if (screen_mode_ == ScreenMode::FullScreen) SDL_SetWindowFullscreen(window_.get(), 0);
    SDL_SetWindowBordered(window_.get(), SDL_FALSE);
    SDL_SetWindowPosition(window_.get(), 0, 0);
    SDL_SetWindowSize(window_.get(), kPlayAreaWidth, kPlayAreaHeight);
  } else {
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_.get()));
    SDL_DisplayMode wanted{};
    wanted.w = kPlayAreaWidth;
    wanted.h = kPlayAreaHeight;
    SDL_DisplayMode closest{};
    const bool exact_mode = SDL_GetClosestDisplayMode(display, &wanted, &closest) != nullptr &&
                            closest.w == kPlayAreaWidth && closest.h == kPlayAreaHeight;
    bool switched = exact_mode && SDL_SetWindowDisplayMode(window_.get(), &closest) == 0 &&
                    SDL_SetWindowFullscreen(window_.get(), SDL_WINDOW_FULLSCREEN) == 0;
    // Without an 800x600 mode the desktop is kept and the play area scaled up.
    if (!switched) {
      switched = SDL_SetWindowFullscreen(window_.get(), SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
    }
    if (!switched) {
      if (screen_mode_ == ScreenMode::Window) ApplyClientRect(windowed_rect_);
      return false;
    }
  }
  screen_mode_ = mode;
  strip_visible_ = false;
  needs_redraw_ = true;
  return true;
}

void SdlPlatform::LeaveScreenMode() {
  const bool restore = screen_mode_ != ScreenMode::Window;
  if (restore || desktop_full_screen_) SDL_SetWindowFullscreen(window_.get(), 0);
  if (restore) {
    SDL_SetWindowBordered(window_.get(), SDL_TRUE);
    ApplyClientRect(windowed_rect_);
  }
  screen_mode_ = ScreenMode::Window;
  desktop_full_screen_ = false;
  strip_visible_ = true;
  needs_redraw_ = true;
}

void SdlPlatform::SetTitle(std::string_view title) {
  SDL_SetWindowTitle(window_.get(), Cp932ToUtf8Lossy(title).c_str());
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

bool SdlPlatform::HasSoundOutput() {
  if (!has_sound_output_) {
    audio_ = std::make_unique<SdlSubsystem>(SDL_INIT_AUDIO);
    has_sound_output_ = audio_->ok() && SDL_GetNumAudioDevices(/*iscapture=*/0) > 0;
  }
  return *has_sound_output_;
}

SoundDevice& SdlPlatform::Sound() {
  if (!audio_output_tried_) {
    audio_output_tried_ = true;
    if (HasSoundOutput()) audio_output_ = SdlAudioOutput::Open();
  }
  if (!audio_output_) return no_sound_;
  return audio_output_->mixer();
}

// ---- Message boxes --------------------------------------------------------

MessageResult SdlPlatform::ShowMessageBox(std::string_view text, std::string_view caption,
                                          MessageButtons buttons, MessageIcon icon) {
  MessageBoxState box;
  box.title = Cp932ToUtf8Lossy(caption);
  box.text = Cp932ToUtf8Lossy(text);
  box.buttons = buttons;
  box.icon = icon;
  message_boxes_.push_back(&box);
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
  clicked_strip_ids_.clear();
  RenderFrame();  // the picture without the box
  return *box.answer;
}

std::vector<std::uint8_t> SdlPlatform::ReadBackPlayArea() {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kPlayAreaStride) * kPlayAreaHeight);
  const SDL_Rect play_rect{0, CanvasHeight(strip_visible_) - kPlayAreaHeight, kPlayAreaWidth,
                           kPlayAreaHeight};
  SDL_SetRenderTarget(renderer_.get(), canvas_.get());
  const int result = SDL_RenderReadPixels(renderer_.get(), &play_rect, SDL_PIXELFORMAT_BGR24,
                                          pixels.data(), kPlayAreaStride);
  SDL_SetRenderTarget(renderer_.get(), nullptr);
  if (result != 0) pixels.clear();
  return pixels;
}

bool Push(SDL_Event& event) {
  return SDL_PushEvent(&event) == 1;
}

}  // namespace

std::unique_ptr<Platform> CreateSdlPlatform(const SdlPlatformOptions& options) {
  auto platform = std::make_unique<SdlPlatform>();
  if (!platform->Open(options)) return nullptr;
  return platform;
}

namespace sdl_testing {

std::vector<std::uint8_t> ReadBackPlayArea(Platform& platform) {
  auto* sdl_platform = dynamic_cast<SdlPlatform*>(&platform);
  if (sdl_platform == nullptr) return {};
  return sdl_platform->ReadBackPlayArea();
}

bool PushMouseButton(int window_x, int window_y, MouseButton button, bool pressed) {
  SDL_Event event{};
  event.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.button = button == MouseButton::Left    ? SDL_BUTTON_LEFT
                        : button == MouseButton::Right ? SDL_BUTTON_RIGHT
                                                       : SDL_BUTTON_MIDDLE;
  event.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  event.button.x = window_x;
  event.button.y = window_y;
  return Push(event);
}

bool PushMouseMotion(int window_x, int window_y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = window_x;
  event.motion.y = window_y;
  return Push(event);
}

bool PushMouseWheel(int window_x, int window_y, int notches) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.y = notches;
  event.wheel.preciseY = static_cast<float>(notches);
  event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  event.wheel.mouseX = window_x;
  event.wheel.mouseY = window_y;
  return Push(event);
}

bool PushKey(std::string_view sdl_key_name, bool pressed, bool alt_held) {
  const SDL_Keycode keycode = SDL_GetKeyFromName(std::string(sdl_key_name).c_str());
  if (keycode == SDLK_UNKNOWN) return false;
  SDL_Event event{};
  event.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = keycode;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(keycode);
  event.key.keysym.mod = alt_held ? KMOD_LALT : KMOD_NONE;
  return Push(event);
}

bool PushTextInput(std::string_view utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  if (utf8.size() >= sizeof event.text.text) return false;
  std::memcpy(event.text.text, utf8.data(), utf8.size());
  return Push(event);
}

bool PushQuit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  return Push(event);
}

}  // namespace sdl_testing
}  // namespace vrd::platform
