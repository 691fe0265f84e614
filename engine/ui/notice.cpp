// The notice banner: a short message ("セーブしました", "ロードします") that
// fades in across the middle of the picture, stays a moment and fades out.
#include <algorithm>

#include "engine/render/copy_area.h"
#include "engine/render/pacing.h"
#include "engine/render/pixel_ops.h"
#include "engine/render/screen.h"
#include "engine/shell/tform1.h"
#include "engine/text/system_text.h"
#include "engine/ui/ui.h"

namespace vrd::ui {
namespace {

constexpr int kBannerTop = 214;
constexpr int kBannerHeight = 52;
// The tint's soft edges: eight rows at each end grow towards the full weight.
constexpr int kEdgeRows = 8;
// Rows 0 to 7 weigh 0 to 140 and row 8 would reach 160, which is kTintWeight, so the ramp joins
// the middle evenly.
constexpr int kEdgeWeightStep = 20;
constexpr int kTintWeight = 160;
constexpr int kTextHeight = 48;
constexpr int kShadowOffset = 3;
// The fades step 16 for every 20 ms that passed: 16 frames each way.
constexpr int kFadeStep = 16;
constexpr std::uint32_t kFadeFrameMs = 20;
constexpr int kFullWeight = 256;
// One step below the full weight, since the finished banner has already been on screen during the
// hold.
constexpr int kFadeOutStart = 240;

void CopyBand(const render::Picture& from, int from_y, render::Picture& to, int to_y) {
  render::CopyArea(from, 0, from_y, to, 0, to_y, render::kScreenWidth, kBannerHeight);
}

int TintWeight(int row) {
  if (row < kEdgeRows) return kEdgeWeightStep * row;
  // Mirrors the top: row 44 weighs 140 and row 51 weighs 0.
  if (row >= kBannerHeight - kEdgeRows) return kEdgeWeightStep * (kBannerHeight - 1 - row);
  return kTintWeight;
}

// `weight` of `banner` over `saved`, shown at the banner's place.
void ShowBlend(TForm1& form, const render::Picture& banner, const render::Picture& saved,
               int weight, render::Picture& blend) {
  render::CrossFade(banner, saved, weight, blend);
  CopyBand(blend, 0, form.screen.pb, kBannerTop);
  render::PresentPB(form);
}

}  // namespace

// Runs the whole banner before it returns, hold included. Only pb is drawn on, so display_buffer
// never holds the banner.
void ShowNotice(TForm1& form, std::string_view text, int hold_ms) {
  LockPanel(form, true);
  // While this is set, TakeScreenshot declines to save a picture.
  form.ui.notice_shown = true;
  render::Picture banner;
  banner.Resize(render::kScreenWidth, kBannerHeight);
  CopyBand(form.screen.pb, kBannerTop, banner, 0);
  const render::Picture saved = banner;
  render::Picture blend;
  blend.Resize(render::kScreenWidth, kBannerHeight);
  constexpr std::uint8_t kBlue = 128;
  constexpr std::uint8_t kGreen = 64;
  constexpr std::uint8_t kRed = 0;
  // The buffer serves twice: first as the flat tint mixed into the banner, then as the output of
  // each fade frame.
  blend.Fill(kBlue, kGreen, kRed);
  // Three bytes a pixel, counted in groups of eight bytes.
  constexpr int kRowGroups = render::kScreenWidth * 3 / 8;
  for (int row = 0; row < kBannerHeight; ++row) {
    render::CrossFadeRow(banner.Row(row), blend.Row(row), kRowGroups, TintWeight(row),
                         banner.Row(row));
  }
  const int x = (render::kScreenWidth - text::MeasureText(form, text, kTextHeight)) / 2;
  // The shadow goes first, three pixels right of and below the white text, so that the text covers
  // it where they overlap.
  text::DrawTextAt(form, banner, x + kShadowOffset, 2 * kShadowOffset, text, kTextHeight,
                   text::Rgb{0, 0, 0});
  text::DrawTextAt(form, banner, x, kShadowOffset, text, kTextHeight, text::Rgb{255, 255, 255});

  render::StartPacing(form);
  for (int weight = 0; weight < kFullWeight;) {
    ShowBlend(form, banner, saved, weight, blend);
    // A late frame advances by several steps, for example 32 after two frame times, so the fade
    // keeps its length on a slow machine.
    weight += kFadeStep * render::PaceFrame(form, kFadeFrameMs);
  }
  // The loop ends without showing weight 256, so the finished banner is copied here.
  CopyBand(banner, 0, form.screen.pb, kBannerTop);
  render::PresentPB(form);
  form.platform.Sleep(static_cast<std::uint32_t>(std::max(hold_ms, 0)));
  // Pacing starts afresh so that the hold is not counted as fade time.
  render::StartPacing(form);
  for (int weight = kFadeOutStart; weight >= 0;) {
    ShowBlend(form, banner, saved, weight, blend);
    weight -= kFadeStep * render::PaceFrame(form, kFadeFrameMs);
  }
  // The last blend may still carry some of the banner; the saved rows bring back the exact
  // picture.
  CopyBand(saved, 0, form.screen.pb, kBannerTop);
  render::PresentPB(form);
  form.ui.notice_shown = false;
  LockPanel(form, false);
}

}  // namespace vrd::ui
