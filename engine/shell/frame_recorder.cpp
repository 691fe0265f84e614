/*
 * Turns frames presented at irregular times into PNGs at a fixed period: the latest picture is
 * kept and written for each shot time that passes, so a final FlushUntil is needed for the shots
 * still due.
 */
#include "engine/shell/frame_recorder.h"

#include <cstdio>
#include <cstring>

#include "platform/file_io.h"
#include "platform/png_file.h"

namespace vrd::shell {

FrameRecorder::FrameRecorder(std::filesystem::path folder, std::uint32_t period_ms,
                             std::uint32_t start_ms)
    : folder_(std::move(folder)),
      period_ms_(period_ms == 0 ? 1 : period_ms),
      next_shot_ms_(start_ms) {
  // A folder that cannot be made shows as frames that cannot be written.
  platform::CreateFolders(folder_);
}

void FrameRecorder::OnPresent(const platform::FrameView& frame, std::uint32_t at_ms) {
  // Must run before the copy, since these shots show the old picture; one due exactly at `at_ms`
  // gets the new frame.
  WriteShotsBefore(at_ms, /*inclusive=*/false);
  width_ = frame.width;
  height_ = frame.height;
  const std::size_t row_bytes = static_cast<std::size_t>(frame.width) * 3;
  showing_.resize(row_bytes * static_cast<std::size_t>(frame.height));
  for (int y = 0; y < frame.height; ++y) {
    std::memcpy(showing_.data() + row_bytes * y, frame.pixels + frame.stride * y, row_bytes);
  }
}

std::string FrameFileName(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "frame_%06d.png", index);
  return name;
}

void FrameRecorder::FlushUntil(std::uint32_t at_ms) {
  WriteShotsBefore(at_ms, /*inclusive=*/true);
}

void FrameRecorder::WriteShotsBefore(std::uint32_t at_ms, bool inclusive) {
  // The signed difference keeps the order right when the millisecond counter wraps.
  while (static_cast<std::int32_t>(at_ms - next_shot_ms_) > (inclusive ? -1 : 0)) {
    if (!showing_.empty()) {
      const platform::FrameView view{showing_.data(), width_, height_,
                                     static_cast<std::size_t>(width_) * 3};
      ok_ = platform::WritePng(folder_ / FrameFileName(next_index_), view) && ok_;
    }
    // Counts even with nothing to show, so numbers follow time: start 0, period 100, frame 2 is
    // 200 ms.
    ++next_index_;
    next_shot_ms_ += period_ms_;
  }
}

}  // namespace vrd::shell
