// Moving between the things the pointer lights up, for a game controller.
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>

#include "engine/script/choices.h"
#include "engine/shell/tform1.h"
#include "engine/ui/ui.h"

namespace vrd::ui {
namespace {

// Without targets a press moves the pointer this far.
constexpr int kPointerStep = 40;
// A target this close to the pointer is the one it is on.
constexpr int kOnTarget = 2;
// How much a step sideways costs against a step in the direction asked for.
constexpr int kSidewaysWeight = 2;

bool AutoOrSkip(const TForm1& form) {
  return form.values.table.S(sys::kAutoSpeed) != 0 || form.flags.skip_state != shell::kSkipOff;
}

void AddChoiceOptions(const TForm1& form, std::vector<HoverTarget>& targets) {
  const script::ChoiceTable& table = form.script.choices;
  const int shown =
      static_cast<int>(std::count_if(table.options.begin(), table.options.begin() + table.count,
                                     [](const script::ChoiceOption& o) { return o.enabled; }));
  for (int n = 1; n <= shown; ++n) {
    if (const auto point = script::PointOnOption(form, n)) targets.push_back({point->x, point->y});
  }
}

}  // namespace

std::vector<HoverTarget> HoverTargets(const TForm1& form) {
  std::vector<HoverTarget> targets;
  if (form.flags.confirm_pending != shell::kConfirmNone) return ConfirmationTargets();
  if (form.flags.backlog_open || form.flags.run_mode != shell::kModeScript) return targets;
  // The bar takes the pointer as PBMouseMove offers it: beside a caption
  // list, and with no choice while neither auto play nor skipping runs.
  switch (form.flags.choice_wait) {
    case shell::kChoiceCaptionList:
      AddChoiceOptions(form, targets);
      break;
    case shell::kChoiceFullScreenText:
    case shell::kChoiceAreas:
      AddChoiceOptions(form, targets);
      return targets;
    case shell::kChoiceNone:
      if (AutoOrSkip(form)) return targets;
      break;
    default:
      return targets;
  }
  const std::vector<HoverTarget> buttons = QuickButtonTargets(form);
  targets.insert(targets.end(), buttons.begin(), buttons.end());
  return targets;
}

void MoveToHoverTarget(TForm1& form, int dx, int dy) {
  const int from_x = form.input.pointer_x;
  const int from_y = form.input.pointer_y;
  const std::vector<HoverTarget> targets = HoverTargets(form);
  std::optional<HoverTarget> next;
  if (targets.empty()) {
    next = HoverTarget{std::clamp(from_x + dx * kPointerStep, 0, render::kScreenWidth - 1),
                       std::clamp(from_y + dy * kPointerStep, 0, render::kScreenHeight - 1)};
  } else {
    // The nearest ahead; with none ahead, the farthest behind (round to the
    // other end of a list).
    int best_ahead = std::numeric_limits<int>::max();
    int best_behind = std::numeric_limits<int>::max();
    std::optional<HoverTarget> behind;
    for (const HoverTarget& target : targets) {
      const int along = (target.x - from_x) * dx + (target.y - from_y) * dy;
      const int sideways = std::abs((target.x - from_x) * dy - (target.y - from_y) * dx);
      if (along > kOnTarget) {
        const int score = along + kSidewaysWeight * sideways;
        if (score < best_ahead) {
          best_ahead = score;
          next = target;
        }
      } else {
        const int score = along + kSidewaysWeight * sideways;
        if (score < best_behind) {
          best_behind = score;
          behind = target;
        }
      }
    }
    if (!next) next = behind;
  }
  if (!next) return;
  form.PBMouseMove({}, next->x, next->y);
  form.platform.MovePointer(next->x, next->y);
}

}  // namespace vrd::ui
