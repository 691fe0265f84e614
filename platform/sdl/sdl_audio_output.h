// The SDL audio device feeding a Mixer: 16-bit stereo at the device's rate,
// mixed in SDL's audio callback. Closing the device (in the destructor) waits
// for a running callback, so the mixer outlives every callback.
#pragma once

#include <memory>

#include "platform/sound/mixer.h"

namespace vrd::platform {

class SdlAudioOutput {
 public:
  // nullptr when no device can be opened. The audio subsystem must be up.
  static std::unique_ptr<SdlAudioOutput> Open();
  ~SdlAudioOutput();
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  Mixer& mixer() { return *mixer_; }

 private:
  SdlAudioOutput() = default;
  static void Callback(void* user, unsigned char* stream, int length);

  std::unique_ptr<Mixer> mixer_;
  unsigned int device_ = 0;
};

}  // namespace vrd::platform
