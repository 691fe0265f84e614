#include "engine/render/transitions_reveal.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "engine/render/transition_run.h"
#include "engine/shell/engine_random.h"

namespace vrd::render {
namespace {

constexpr int kWidth = kScreenWidth;
constexpr int kHeight = kScreenHeight;

// The 16-step blinds: step i copies line i of every 16-line strip.
template <typename CopyLine>
void Blinds(TransitionRun& run, std::uint32_t frame_ms, int lines, CopyLine copy_line) {
  for (int step = 0; step < 16; ++step) {
    const std::uint32_t deadline = run.Deadline(frame_ms);
    for (int first = 0; first < lines; first += 16) copy_line(first + step);
    run.Flush();
    run.WaitUntil(deadline);
    if (run.CutShort()) return;
  }
}

// Copies the rectangle with corners (left, top) and (right, bottom), the right
// and bottom edges excluded.
void CopyCorners(TransitionRun& run, int left, int top, int right, int bottom) {
  run.CopyNew(left, top, right - left, bottom - top);
}

// The disc of radius r about the centre, as horizontal spans by the midpoint rule.
void CopyDisc(TransitionRun& run, int radius) {
  int x = radius;
  int y = 0;
  int error = radius;
  while (x >= y) {
    const int across = std::min(x, kScreenCentreX);
    if (y <= kScreenCentreY) {
      CopyCorners(run, kScreenCentreX - across, kScreenCentreY - y, kScreenCentreX + 1 + across,
                  kScreenCentreY + 1 - y);
      CopyCorners(run, kScreenCentreX - across, kScreenCentreY + y, kScreenCentreX + 1 + across,
                  kScreenCentreY + 1 + y);
    }
    const int narrow = std::min(y, kScreenCentreX);
    if (x <= kScreenCentreY) {
      CopyCorners(run, kScreenCentreX - narrow, kScreenCentreY - x, kScreenCentreX + 1 + narrow,
                  kScreenCentreY + 1 - x);
      CopyCorners(run, kScreenCentreX - narrow, kScreenCentreY + x, kScreenCentreX + 1 + narrow,
                  kScreenCentreY + 1 + x);
    }
    error -= 2 * y - 1;
    ++y;
    if (error < 0) {
      error += 2 * (x - 1);
      --x;
    }
  }
}

// Interlaced lines: each frame five pairs, line s from one end and line
// (count - 1 - s) from the other, s going up by 2.
template <typename CopyLine>
void Interlaced(TransitionRun& run, std::uint32_t frame_ms, int count, CopyLine copy_line) {
  int line = 0;
  while (line < count) {
    const std::uint32_t deadline = run.Deadline(frame_ms);
    for (int pair = 0; pair < 5; ++pair) {
      copy_line(line);
      copy_line(count - 1 - line);
      line += 2;
    }
    run.Flush();
    if (run.CutShort()) return;
    run.WaitUntil(deadline);
  }
}

// Squares grow along the diagonals d = c + r of a grid of `cell`-pixel cells:
// at frame f the squares of diagonal d have the half size f - d + cell / 2 - lag
// while that lies in 1 .. cell / 2, so each reaches its full size over cell / 2
// frames and the next diagonal follows one frame later.
void GrowingSquares(TransitionRun& run, int cell, int rows, int frames, int lag) {
  const int half = cell / 2;
  for (int frame = 0; frame < frames; ++frame) {
    const std::uint32_t deadline = run.Deadline(30);
    for (int k = 0; k < half; ++k) {
      const int size = half - k;
      const int diagonal = frame + k - lag;
      for (int row = 0; row < rows; ++row) {
        const int column = diagonal - row;
        if (column < 0 || column > 24) continue;
        const int centre_x = cell * column + half;
        const int centre_y = cell * row + half;
        run.CopyNew(centre_x - size, centre_y - size, 2 * size, 2 * size);
      }
    }
    run.Flush();
    if (run.CutShort()) return;
    run.WaitUntil(deadline);
  }
}

}  // namespace

void VerticalBlinds(TransitionRun& run) {
  Blinds(run, 15, kWidth, [&run](int x) { run.CopyNew(x, 0, 1, kHeight); });
}

void HorizontalBlinds(TransitionRun& run) {
  Blinds(run, 20, kHeight, [&run](int y) {
    if (y < kHeight) run.CopyNew(0, y, kWidth, 1);
  });
}

void SoftWipe(TransitionRun& run) {
  constexpr int kStrips = 50;
  for (int step = 0; step < 70; ++step) {
    const std::uint32_t deadline = run.Deadline(20);
    for (int strip = 0; strip < kStrips; ++strip) {
      const int opened = step - strip;
      if (opened >= 0 && opened <= 15) run.CopyNew(16 * strip, 0, opened + 1, kHeight);
    }
    run.Flush();
    if (run.CutShort()) return;
    run.WaitUntil(deadline);
  }
}

void Iris(TransitionRun& run) {
  // Large enough to reach every corner from the farther side slot's centre.
  // A centre beyond a screen's width off the middle lies outside the screen
  // whatever it is, so the distance is held there: a script value of 2^31
  // neither overflows nor keeps the iris going for weeks.
  auto distance = [&run](int value, int middle) {
    return std::min<std::int64_t>(std::abs(std::int64_t{run.SystemValue(value)} - middle),
                                  kScreenWidth);
  };
  const int final_radius =
      500 + static_cast<int>(std::max(distance(sys::kLeftSlotX, kScreenCentreX),
                                      distance(sys::kRightSlotX, kScreenCentreY)));
  for (int radius = 5; radius < final_radius; radius += 10) {
    const std::uint32_t deadline = run.Deadline(20);
    CopyDisc(run, radius);
    run.Flush();
    if (run.CutShort()) return;
    run.WaitUntil(deadline);
  }
}

void InterlacedRows(TransitionRun& run) {
  Interlaced(run, 15, kHeight, [&run](int y) { run.CopyNew(0, y, kWidth, 1); });
}

void InterlacedColumns(TransitionRun& run) {
  Interlaced(run, 10, kWidth, [&run](int x) { run.CopyNew(x, 0, 1, kHeight); });
}

void GrowingSquares64(TransitionRun& run) {
  GrowingSquares(run, 64, 10, 57, 32);
}

void GrowingSquares32(TransitionRun& run) {
  GrowingSquares(run, 32, 19, 59, 15);
}

void RandomStreaks(TransitionRun& run) {
  // Each row is revealed in two pieces (from the left up to its split point,
  // and from there to the right edge), the 1200 pieces in random order.
  std::array<int, kHeight> split{};
  for (int& length : split) length = 20 + run.random().Next() % 600;
  std::array<int, 2 * kHeight> pieces{};
  for (int y = 0; y < kHeight; ++y) {
    pieces[2 * y] = y;
    pieces[2 * y + 1] = y + kHeight;
  }
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    std::swap(pieces[i], pieces[2 * static_cast<std::size_t>(run.random().Next() % 600)]);
  }
  constexpr std::size_t kBatch = 24;
  for (std::size_t batch = 0; batch < pieces.size(); batch += kBatch) {
    for (std::size_t i = batch; i < batch + kBatch; ++i) {
      const int piece = pieces[i];
      if (piece < kHeight) {
        run.CopyNew(0, piece, split[piece], 1);
      } else {
        const int y = piece - kHeight;
        run.CopyNew(split[y], y, kWidth - split[y], 1);
      }
    }
    run.Flush();
    if (run.CutShort()) return;
    run.Sleep(20);
    run.ProcessMessages();
  }
}

void SlantedStrips(TransitionRun& run) {
  // Strip d covers, on row y, the 20 pixels from 20d - y; it grows by one pixel
  // a frame from its left edge. The new frame is written into the previous
  // screen, which is shown on every second frame.
  Picture& old_frame = run.old_frame();
  const Picture& new_frame = run.new_frame();
  for (int frame = 0; frame < 95; ++frame) {
    const std::uint32_t deadline = run.Deadline(30);
    for (int k = 0; k < 20; ++k) {
      const int width = 20 - k;
      const int strip = frame + k - 19;
      for (int y = 0; y < kHeight; ++y) {
        const int x = 20 * strip - y;
        if (x + width < 0 || x >= kWidth) continue;
        const int from = std::max(x, 0);
        const int to = std::min(x + width, kWidth);
        std::copy(new_frame.Row(y) + 3 * from, new_frame.Row(y) + 3 * to,
                  old_frame.Row(y) + 3 * from);
      }
    }
    if (frame % 2 == 1) {
      run.ShowWhole(old_frame);
      run.WaitUntil(deadline);
    }
    if (run.CutShort()) return;
  }
}

void HalvesSlideIn(TransitionRun& run) {
  run.StartPacing();
  for (int width = 32; width <= kScreenCentreX;) {
    run.Copy(run.new_frame(), kScreenCentreX - width, 0, width, kHeight, 0, 0);
    run.Copy(run.new_frame(), kScreenCentreX, 0, width, kHeight, kWidth - width, 0);
    run.Flush();
    if (run.CutShort()) return;
    width += 32 * run.PaceFrame(40);
  }
  run.ShowWhole(run.new_frame());
}

void PushRight(TransitionRun& run) {
  run.StartPacing();
  for (int x = 0; x < kWidth;) {
    run.Copy(run.new_frame(), kWidth - x, 0, x + 1, kHeight, 0, 0);
    run.Copy(run.old_frame(), 0, 0, kWidth - x + 1, kHeight, x, 0);
    run.Flush();
    if (run.CutShort()) return;
    x += 20 * run.PaceFrame(15);
  }
  run.ShowWhole(run.new_frame());
}

}  // namespace vrd::render
