#include "engine/render/transitions_mask.h"

#include <algorithm>
#include <cstdint>

#include "engine/render/pixel_ops.h"
#include "engine/render/shape_fill.h"
#include "engine/render/transition_frames.h"
#include "engine/render/transition_run.h"

namespace vrd::render {
namespace {

constexpr std::uint8_t kGrowthLevel = 16;

// The two masks of a run, black, freed when the run ends however it ends.
struct TransitionMasks {
  TransitionMasks() {
    mask.Resize(kScreenWidth, kScreenHeight);
    step.Resize(kScreenWidth, kScreenHeight);
  }
  Picture mask;  // how far each byte has turned to the new frame
  Picture step;  // the shapes drawn so far, each in grey 16
};

void ShowMaskedFrame(TransitionRun& run, const Picture& mask) {
  MaskCrossFade(run.old_frame(), run.new_frame(), mask, run.work());
  run.ShowWhole(run.work());
}

// Types 21-23: each growth step adds a shape to the step mask and the step
// mask to the mask, so a pixel gains 16 levels a step from the step its
// shape first covers it. `grow` draws the next shape and says whether another
// one follows.
template <typename Grow>
void GrowingMask(TransitionRun& run, Grow grow) {
  TransitionMasks masks;
  run.StartPacing();
  int steps = 1;
  bool more = true;
  while (more) {
    for (int i = 0; i < steps && more; ++i) {
      more = grow(masks.step);
      AddSaturate(masks.mask, masks.step);
    }
    ShowMaskedFrame(run, masks.mask);
    steps = run.PaceFrame(40);
    if (run.CutShort()) return;
  }
  run.ShowWhole(run.new_frame());
}

}  // namespace

void SoftCircle(TransitionRun& run) {
  int radius = 5;
  GrowingMask(run, [&radius](Picture& step) {
    FillEllipse(step, kScreenCentreX - radius, kScreenCentreY - radius, kScreenCentreX + radius,
                kScreenCentreY + radius, kGrowthLevel);
    radius += 5;
    return radius < 550;
  });
}

void SoftStar(TransitionRun& run) {
  int radius = 5;
  GrowingMask(run, [&radius](Picture& step) {
    // The star turns by 5 degrees a step as it grows.
    const auto star = StarVertices(radius, radius, radius / 2.0);
    FillPolygon(step, star, kGrowthLevel);
    radius += 5;
    return radius < 550;
  });
}

void SoftWedges(TransitionRun& run) {
  int angle = 0;
  GrowingMask(run, [&angle](Picture& step) {
    const Point centre{kScreenCentreX, kScreenCentreY};
    const Point first[] = {centre, WedgePoint(angle), WedgePoint(angle + 40)};
    const Point second[] = {centre, WedgePoint(angle + 180), WedgePoint(angle + 220)};
    FillPolygon(step, first, kGrowthLevel);
    FillPolygon(step, second, kGrowthLevel);
    angle += 4;
    return angle < 250;
  });
}

void RisingStar(TransitionRun& run) {
  TransitionMasks masks;
  run.StartPacing();
  int spread = 0;
  int radius = 5;
  do {
    masks.mask.Fill(0, 0, 0);
    const auto level = static_cast<std::uint8_t>(std::min(radius / 2, 255));
    const int inner_radius = (radius + spread) / 2;  // halved in whole pixels, rounding down
    const auto star = StarVertices(radius, radius, inner_radius);
    FillPolygon(masks.mask, star, level);
    ShowMaskedFrame(run, masks.mask);
    if (run.CutShort()) return;
    const int periods = run.PaceFrame(40);
    spread += periods + 2;
    radius += 5 * periods;
  } while (radius < 660);
  run.ShowWhole(run.new_frame());
}

}  // namespace vrd::render
