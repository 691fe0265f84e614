#include "platform/sdl/sdl_audio_output.h"

#include <SDL.h>

#include <cstdint>
#include <span>

namespace vrd::platform {

namespace {
constexpr int kPreferredRate = 44100;
// About 23 ms at 44.1 kHz: short enough that the engine never waits long for
// the mixing lock, long enough that the callback is not starved.
constexpr Uint16 kCallbackFrames = 1024;
}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open() {
  std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput());
  SDL_AudioSpec wanted{};
  wanted.freq = kPreferredRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = kCallbackFrames;
  wanted.callback = &SdlAudioOutput::Callback;
  wanted.userdata = output.get();
  SDL_AudioSpec obtained{};
  // The device may pick its own rate; format and channel count stay ours.
  output->device_ =
      SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (output->device_ == 0) return nullptr;
  output->mixer_ = std::make_unique<Mixer>(obtained.freq);
  SDL_PauseAudioDevice(output->device_, 0);
  return output;
}

SdlAudioOutput::~SdlAudioOutput() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
}

void SdlAudioOutput::Callback(void* user, unsigned char* stream, int length) {
  auto* output = static_cast<SdlAudioOutput*>(user);
  std::span<std::int16_t> samples(reinterpret_cast<std::int16_t*>(stream),
                                  static_cast<std::size_t>(length) / sizeof(std::int16_t));
  if (output->mixer_) {
    output->mixer_->Mix(samples);
  } else {
    SDL_memset(stream, 0, static_cast<std::size_t>(length));
  }
}

}  // namespace vrd::platform
