// The fixed effects of "special " and the window shake of "shake": timed
// loops on the pacing routines, so they keep their length on a slow machine
// and run on the virtual clock without a window.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/modes/end_roll.h"
#include "engine/modes/gallery.h"
#include "engine/render/pacing.h"
#include "engine/render/picture_commands.h"
#include "engine/render/pixel_ops.h"
#include "engine/render/screen.h"
#include "engine/render/screen_update.h"
#include "engine/render/window_mover.h"
#include "engine/script/commands.h"
#include "engine/shell/tform1.h"

namespace vrd::render {
namespace {

// Plus when bit 1 of the distance is set, else minus: successive even
// distances alternate sides.
int Alternating(int distance) {
  return (distance & 2) != 0 ? distance : -distance;
}

void WhiteFlash(TForm1& form) {
  constexpr int kFlashes = 7;
  constexpr std::uint32_t kFlashMs = 20;
  Screen& screen = form.screen;
  screen.work_buffer = screen.pb;
  for (int flash = 0; flash < kFlashes && !form.Closed(); ++flash) {
    screen.pb.Fill(255, 255, 255);
    PresentPB(form);
    WaitFor(form, kFlashMs);
    screen.pb = screen.work_buffer;
    PresentPB(form);
    WaitFor(form, kFlashMs);
  }
}

void VerticalShake(TForm1& form) {
  constexpr int kDistance = 20;
  constexpr std::uint32_t kMoveMs = 50;
  WindowMover mover(form);
  for (int d = kDistance; d > 0 && !form.Closed(); d -= 2) {
    // The distance stays 20; d only decides the side.
    mover.MoveBy(0, Alternating(d) > 0 ? kDistance : -kDistance);
    WaitFor(form, kMoveMs);
  }
  mover.Restore();
}

// "2,A,B,C": rows above A and from B down are multiplied by C / 16.
void DarkenOutside(TForm1& form, std::string_view numbers) {
  int fields[3] = {};
  for (int& field : fields) {
    const std::size_t comma = numbers.find(',');
    field = script::ParseCommandNumber(numbers.substr(0, comma));
    numbers = comma == std::string_view::npos ? std::string_view{} : numbers.substr(comma + 1);
  }
  const auto [first_lit, end_lit, level] = fields;
  Screen& screen = form.screen;
  screen.work_buffer = screen.display_buffer;
  DarkenRows(screen.work_buffer, 0, first_lit, level);
  DarkenRows(screen.work_buffer, end_lit, screen.work_buffer.height, level);
  screen.display_buffer = screen.work_buffer;
  PresentDisplay(form);
}

void SepiaFade(TForm1& form) {
  constexpr int kFirstWeight = 48;
  constexpr int kWeightStep = 8;
  constexpr std::uint32_t kFrameMs = 20;
  Screen& screen = form.screen;
  form.flags.modal_busy = 1;
  screen.previous_screen = screen.display_buffer;
  ToneGrey(screen.composite, /*sepia=*/true);
  screen.display_buffer = screen.composite;
  PasteWindowImage(form);
  StartPacing(form);
  for (int weight = kFirstWeight; weight < 256 && !form.Closed();) {
    CrossFade(screen.display_buffer, screen.previous_screen, weight, screen.work_buffer);
    screen.pb = screen.work_buffer;
    PresentPB(form);
    weight += kWeightStep * PaceFrame(form, kFrameMs);
  }
  PresentDisplay(form);
  form.flags.modal_busy = 0;
}

}  // namespace

void CommandSpecial(TForm1& form, std::string_view arguments) {
  if (arguments.empty()) return;
  switch (arguments.front()) {
    case '0':
      WhiteFlash(form);
      break;
    case '1':
      VerticalShake(form);
      break;
    case '2':
      // The selector, a separator, then the numbers.
      DarkenOutside(form, arguments.substr(std::min<std::size_t>(2, arguments.size())));
      break;
    case '3':
    case '4':
      SepiaFade(form);
      break;
    case '5':
      modes::RunEndingCredits(form);
      break;
    case '6':
      modes::DrawCompletion(form);
      break;
    default:
      break;
  }
}

void CommandShake(TForm1& form, std::string_view arguments) {
  // Commas count only within the line's first 50 characters.
  constexpr std::size_t kCommaReach = 50 - std::string_view("*shake").size();
  // An amplitude beyond the screen's height moves the picture out of sight
  // all the same; the cap keeps a huge script value from shaking for weeks
  // and the offsets inside an int. Steps are at least 1 ms.
  constexpr int kMaxAmplitude = kScreenHeight;
  constexpr int kMaxStepMs = 60000;
  const std::string_view head = arguments.substr(0, kCommaReach);
  const int type = script::ParseCommandNumber(arguments);
  int amplitude = 20;
  int step_ms = 50;
  const std::size_t first = head.find(',');
  if (first != std::string_view::npos) {
    amplitude = script::ParseCommandNumber(arguments.substr(first + 1));
    const std::size_t second = head.find(',', first + 1);
    if (second != std::string_view::npos) {
      step_ms = script::ParseCommandNumber(arguments.substr(second + 1));
    }
  }
  amplitude = std::min(amplitude, kMaxAmplitude);
  step_ms = std::clamp(step_ms, 1, kMaxStepMs);

  // Offsets (top, left) by the random direction of type 2, times a.
  constexpr int kDirections[8][2] = {{-1, 0}, {-1, 1}, {0, 1},  {1, 1},
                                     {1, 0},  {1, -1}, {0, -1}, {-1, -1}};
  WindowMover mover(form);
  StartPacing(form);
  for (int a = amplitude; a > 0 && !form.Closed();) {
    switch (type) {
      case 0:
        mover.MoveBy(0, Alternating(a));
        break;
      case 1:
        mover.MoveBy(Alternating(a), 0);
        break;
      case 2: {
        const auto& direction = kDirections[form.random.Next() & 7];
        mover.MoveBy(direction[1] * a, direction[0] * a);
        break;
      }
      default:
        break;
    }
    a -= 2 * PaceFrame(form, static_cast<std::uint32_t>(step_ms));
  }
  mover.Restore();
}

}  // namespace vrd::render
