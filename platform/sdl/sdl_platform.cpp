#include "platform/sdl/sdl_platform_impl.h"

#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <system_error>
#include <utility>

#include "platform/sdl/ui_fonts.h"
#include "platform/text_codec.h"

namespace vrd::platform {
namespace {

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

bool IsSet(const char* variable) {
  return variable != nullptr && variable[0] != '\0';
}

constexpr const char* kInvisibleDrivers[] = {"offscreen", "dummy"};
constexpr const char* kTryHeadless = "; run with --headless to play without a window";

}  // namespace

std::string NoDisplayReason(const char* requested, const char* display, const char* wayland_display,
                            const char* chosen) {
  if (IsSet(requested)) return {};
  if (chosen == nullptr) {
    if (IsSet(display) || IsSet(wayland_display)) return {};
    return std::string("no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset)") +
           kTryHeadless;
  }
  for (const char* invisible : kInvisibleDrivers) {
    if (SDL_strcasecmp(chosen, invisible) == 0) {
      return std::string("no display to open a window on (SDL chose its invisible \"") + chosen +
             "\" video driver)" + kTryHeadless;
    }
  }
  return {};
}

SdlPlatform::~SdlPlatform() {
  SaveWindowSizeIfDue(/*force=*/true);
  if (x11_ && x11_->WindowGone()) {
    // Destroying a window that is already gone makes SDL wait for it to be
    // unmapped, which never comes; the process is ending and takes the
    // handle with it, so SDL's window and video are left as they are.
    static_cast<void>(window_.release());
    static_cast<void>(video_.release());
    return;
  }
  if (window_) SDL_StopTextInput();
}

bool SdlPlatform::Open(const SdlPlatformOptions& options, std::string& why) {
  options_ = options;
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  why = NoDisplayReason(requested, std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"), nullptr);
  if (!why.empty()) return false;
  // Closing the window must reach the engine as a request, never end the event
  // stream on its own. The termination signals are caught here, not by SDL,
  // which would turn SIGTERM into a close request that asks the quit question.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  signals_ = std::make_unique<TerminationSignals>();
  std::future<UiFonts> fonts;
  try {
    fonts = std::async(std::launch::async, BuildUiFonts);
  } catch (const std::system_error&) {
    fonts = std::async(std::launch::deferred, BuildUiFonts);  // built when needed, here
  }
  video_ = std::make_unique<SdlSubsystem>(SDL_INIT_VIDEO);
  if (!video_->ok()) {
    why = std::string("cannot start SDL's video: ") + SDL_GetError() + kTryHeadless;
    return false;
  }
  why = NoDisplayReason(requested, nullptr, nullptr, SDL_GetCurrentVideoDriver());
  if (!why.empty()) return false;
  // Past here a failure is the window's or the renderer's; SDL says which.
  const auto fail = [&why] {
    why = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  };

  int x = SDL_WINDOWPOS_CENTERED;
  int y = SDL_WINDOWPOS_CENTERED;
  int width = kPlayAreaWidth;
  int height = kCanvasHeightWithStrip;
  if (options.initial_rect) {
    x = options.initial_rect->left;
    y = options.initial_rect->top;
    if (options.initial_rect->width > 0 && options.initial_rect->height > 0) {
      width = options.initial_rect->width;
      height = options.initial_rect->height;
    }
  }
  if (const std::optional<WindowSize> remembered = RememberedWindowSize()) {
    width = remembered->width;
    height = remembered->height;
  }
  window_.reset(SDL_CreateWindow("", x, y, width, height, SDL_WINDOW_RESIZABLE));
  if (!window_) return fail();
  x11_ = X11WindowWatch::Attach(window_.get(), &SdlPlatform::OnDisplayConnectionLost, this);
  SDL_SetWindowMinimumSize(window_.get(), kPlayAreaWidth / 4, kCanvasHeightWithStrip / 4);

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
  if (!renderer_ || !CreateTextures()) return fail();

  ui_fonts_ = fonts.get();
  imgui_ = std::make_unique<ImGuiSession>(window_.get(), renderer_.get(), ui_fonts_.atlas.get());
  if (!imgui_->ok()) return fail();
  ApplyUiStyle();

  windowed_rect_ = GetWindowRect();
  OpenGameControllers();
  speech_ = MakeSpeechDispatcherOutput("vrd");
  SDL_StartTextInput();
  RenderFrame();
  return true;
}

void SdlPlatform::OnDisplayConnectionLost(void* platform) {
  // Nothing can be drawn or asked any more; the engine closes as it does when
  // it is told to stop, and the process ends right after.
  auto* self = static_cast<SdlPlatform*>(platform);
  if (EventSink* sink = self->Sink()) sink->CloseWithoutAsking();
  self->SaveWindowSizeIfDue(/*force=*/true);
}

bool SdlPlatform::CreateTextures() {
  play_texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_BGR24,
                                        SDL_TEXTUREACCESS_STREAMING, kPlayAreaWidth,
                                        kPlayAreaHeight));
  canvas_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                  SDL_TEXTUREACCESS_TARGET, kPlayAreaWidth,
                                  kCanvasHeightWithStrip));
  if (!play_texture_ || !canvas_) return false;
  return SDL_UpdateTexture(play_texture_.get(), nullptr, play_pixels_.data(), kPlayAreaStride) == 0;
}

void SdlPlatform::SetClipboardUtf8(const std::string& utf8) {
  // A display without a clipboard (SDL's dummy driver) refuses; the text is
  // an offer, so nothing else changes.
  SDL_SetClipboardText(utf8.c_str());
}

void SdlPlatform::SetTitle(std::string_view title) {
  SDL_SetWindowTitle(window_.get(), Cp932ToUtf8Lossy(title).c_str());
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

std::unique_ptr<Platform> CreateSdlPlatform(const SdlPlatformOptions& options, std::string* why) {
  auto platform = std::make_unique<SdlPlatform>();
  std::string reason;
  if (!platform->Open(options, reason)) {
    if (why != nullptr) *why = reason;
    return nullptr;
  }
  return platform;
}

}  // namespace vrd::platform
