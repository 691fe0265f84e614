// Writes the frame the window shows at every multiple of a period of the
// virtual clock as numbered PNG files (frame_000000.png, ...).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace vrd::shell {

// The file of shot `index`: "frame_000042.png".
std::string FrameFileName(int index);

class FrameRecorder {
 public:
  FrameRecorder(std::filesystem::path folder, std::uint32_t period_ms, std::uint32_t start_ms);

  // A new frame reached the window at `at_ms`: the shots due before it show
  // the frame that was up until then.
  void OnPresent(const platform::FrameView& frame, std::uint32_t at_ms);
  // Writes the shots due up to and including `at_ms`.
  void FlushUntil(std::uint32_t at_ms);

  bool ok() const { return ok_; }
  int written() const { return next_index_; }

 private:
  void WriteShotsBefore(std::uint32_t at_ms, bool inclusive);

  std::filesystem::path folder_;
  std::uint32_t period_ms_;
  std::uint32_t next_shot_ms_;
  int next_index_ = 0;
  bool ok_ = true;
  std::vector<std::uint8_t> showing_;  // packed BGR of the frame on the window
  int width_ = 0;
  int height_ = 0;
};

}  // namespace vrd::shell
