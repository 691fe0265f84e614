/*
 * Runs two screens that interrupt the script: the town map and the rolling meter. ShowMap places
 * the characters and switches run_mode to the map, HoverMap tracks the location under the pointer,
 * and ChooseOnMap or LeaveMap hands control back to the script. The meter is opened from script
 * mode only, advanced by JealousyTick and closed by CloseJealousyMeter, with modal_busy set while
 * it rolls. The map draws into display_buffer, whereas the meter leaves that buffer alone so that
 * the scene can be presented again afterwards.
 */
#include "engine/modes/map_mode.h"

#include <algorithm>
#include <cstdio>

#include "engine/modes/mode_call.h"
#include "engine/modes/mode_drawing.h"
#include "engine/picture/picture_loader.h"
#include "engine/render/pacing.h"
#include "engine/render/pixel_ops.h"
#include "engine/render/screen.h"
#include "engine/script/expression.h"
#include "engine/shell/tform1.h"
#include "engine/ui/ui.h"

namespace vrd::modes {
namespace {

using render::Picture;

constexpr int kIconCell = 160;
constexpr int kIconsPerRow = 3;
constexpr int kChoosePauseMs = 500;
constexpr int kJealousyValue = 910;
constexpr int kMiddleLevel = 5;
constexpr int kRollStep = 32;
constexpr int kRollPeriodMs = 20;
constexpr int kTimerTickMs = 55;
constexpr int kAlternateTicks = 8;

// With memory_save_mode at 0 the pictures are loaded along with the definition and kept; otherwise
// ShowMap loads them and leaving the map frees them. The flag makes repeated calls cheap.
void LoadMapPictures(TForm1& form) {
  MapState& m = form.modes.map;
  if (m.pictures_loaded) return;
  archive::LoadPicture(form.archives, "amapa", m.background_a);
  archive::LoadPicture(form.archives, "amapb", m.background_b);
  archive::LoadPicture(form.archives, "mapchar", m.icons);
  m.work.Resize(render::kScreenWidth, render::kScreenHeight);
  m.pictures_loaded = true;
}

void FreeMapPictures(MapState& m) {
  m.background_a = {};
  m.background_b = {};
  m.icons = {};
  m.work = {};
  m.pictures_loaded = false;
}

const Picture& Background(const MapState& m) {
  return m.placed.second_background ? m.background_b : m.background_a;
}

void DrawIcons(TForm1& form) {
  MapState& m = form.modes.map;
  Picture sprite;
  for (int c = 1; c <= kMapCharacters; ++c) {
    const int e = m.placed.entry[static_cast<std::size_t>(c)];
    if (e == 0 || m.icons.width == 0) continue;
    const int location = m.definition.entries[static_cast<std::size_t>(e - 1)].location;
    const bool lit = location == m.hovered;
    sprite.Resize(2 * kIconSize, kIconSize);
    // The sheet has three cells of 160 x 160 per row, the plain look in the upper half of a cell
    // and the lit one in the lower. Character 5 is at x 160, y 160, or y 240 when lit.
    CopyRect(m.icons, ((c - 1) % kIconsPerRow) * kIconCell,
             ((c - 1) / kIconsPerRow) * kIconCell + (lit ? kIconSize : 0), 2 * kIconSize, kIconSize,
             sprite, 0, 0);
    const auto& at = m.placed.icon[static_cast<std::size_t>(c)];
    render::SpriteSideBySide(form.screen.display_buffer, at[0], sprite, at[1]);
  }
}

void SetJealousyButtonOff(TForm1& form, bool off) {
  form.modes.map.jealousy_button_off = off;
  ui::RefreshButtonPanel(form);
}

// The meter's picture over the top `h` rows and the screen squeezed below it.
void ShowRolled(TForm1& form, int h) {
  auto& screen = form.screen;
  const Picture& top = form.modes.jealousy.first;
  Picture& work = screen.work_buffer;
  const int height = render::kScreenHeight;
  for (int row = 0; row < height; ++row) {
    const Picture* from = &screen.display_buffer;
    int source = 0;
    // Each part maps its rows onto the full height of its source, so both pictures are squeezed,
    // not cropped. With h at half the height, row 10 takes source row 20. Neither division can be
    // by zero: the first needs row < h, the second h <= row < height.
    if (row < h) {
      from = &top;
      source = row * height / h;
    } else {
      source = (row - h) * height / (height - h);
    }
    // A row without a matching source is skipped and keeps what the work buffer already held.
    if (from->height <= source || from->width != work.width) continue;
    std::copy_n(from->Row(source), work.stride(), work.Row(row));
  }
  ShowOnWindow(form, work);
}

}  // namespace

// Values are clamped to 1-9 and named by their distance from 5: 7 gives TOREN_T02, 2 gives
// TOREN_P03, and 0 counts as 1 and gives TOREN_P04.
std::string JealousyPictureName(int value) {
  const int level = std::clamp(value, 1, 9);
  char name[32];
  if (level > kMiddleLevel) {
    std::snprintf(name, sizeof name, "TOREN_T%02d", level - kMiddleLevel);
  } else if (level < kMiddleLevel) {
    std::snprintf(name, sizeof name, "TOREN_P%02d", kMiddleLevel - level);
  } else {
    return {};
  }
  return name;
}

void LoadMapDefinition(TForm1& form) {
  MapState& m = form.modes.map;
  m.definition = ParseMapDefinition(LoadDataLines(form, "mapctrl"));
  if (form.config.memory_save_mode == 0) LoadMapPictures(form);
}

void ShowMap(TForm1& form, std::string_view name) {
  MapState& m = form.modes.map;
  PlacedMap placed = PlaceMap(m.definition, name, [&form](std::string_view condition) {
    return script::EvalCondition(form, condition);
  });
  // An unknown map name leaves the screen, the mode and the previous placement untouched.
  if (!placed.found) return;
  LoadMapPictures(form);
  // Must be stored before Background and DrawIcons are used, since both read the placement from
  // the state.
  m.placed = placed;
  auto& screen = form.screen;
  screen.previous_screen = screen.display_buffer;
  m.hovered = 0;
  if (Background(m).width > 0) {
    m.work = Background(m);
    screen.display_buffer = Background(m);
  }
  DrawIcons(form);
  render::PresentDisplay(form);
  form.flags.run_mode = shell::kModeMap;
  SetJealousyButtonOff(form, true);
}

void HoverMap(TForm1& form, int x, int y) {
  MapState& m = form.modes.map;
  const int location = MapLocationAt(m.definition, m.placed, x, y);
  if (location == m.hovered) return;
  m.hovered = location;
  // The icons are drawn straight into the display buffer, so the background is copied back first
  // to remove the old lit look.
  if (Background(m).width > 0) form.screen.display_buffer = Background(m);
  DrawIcons(form);
  render::PresentDisplay(form);
}

void ChooseOnMap(TForm1& form) {
  MapState& m = form.modes.map;
  if (m.hovered == 0) return;
  render::PresentDisplay(form);
  render::WaitFor(form, kChoosePauseMs);
  if (form.config.memory_save_mode != 0) FreeMapPictures(m);
  form.flags.run_mode = shell::kModeScript;
  // Read before hovered is cleared. Where several characters share the location, this is the entry
  // placed there last, so its flag and script are the ones used.
  const int e = m.placed.location_entry[static_cast<std::size_t>(m.hovered)];
  m.hovered = 0;
  if (e != 0) {
    const MapEntry& entry = m.definition.entries[static_cast<std::size_t>(e - 1)];
    // Set before the call, so the flag is already on when the chosen script starts, and it stays
    // on even if that script cannot be loaded.
    form.values.f_flags.Set(entry.flag);
    CallFromMode(form, entry.script);
  }
  SetJealousyButtonOff(form, false);
}

void LeaveMap(TForm1& form) {
  MapState& m = form.modes.map;
  if (form.config.memory_save_mode != 0) FreeMapPictures(m);
  m.hovered = 0;
  form.flags.run_mode = shell::kModeScript;
  SetJealousyButtonOff(form, false);
}

void OpenJealousyMeter(TForm1& form, int duration) {
  if (form.flags.run_mode != shell::kModeScript || form.flags.modal_busy) return;
  JealousyState& j = form.modes.jealousy;
  form.flags.modal_busy = 1;
  SetPanelLocked(form, true);
  archive::LoadPicture(form.archives, "TOREN_00", j.first);
  if (j.first.width != render::kScreenWidth || j.first.height != render::kScreenHeight) {
    j.first.Resize(render::kScreenWidth, render::kScreenHeight);
  }
  const std::string second = JealousyPictureName(form.values.table.V(kJealousyValue));
  // Starting from a copy of the first picture covers the middle level, which has no picture of its
  // own.
  j.second = j.first;
  if (!second.empty()) archive::LoadPicture(form.archives, second, j.second);
  // Whole ticks of 55 ms: 1000 gives 18. A duration below 55 gives 0, and the meter then stays
  // until it is closed from outside.
  j.auto_close = duration / kTimerTickMs;
  form.flags.run_mode = shell::kModeYaki;
  j.ticks = 0;
  render::StartPacing(form);
  for (int h = kRollStep; h < render::kScreenHeight;) {
    ShowRolled(form, h);
    h += kRollStep * render::PaceFrame(form, kRollPeriodMs);
  }
  // The loop stops short of the full height; this completes the roll and switches to the level
  // picture.
  ShowOnWindow(form, j.second);
  form.flags.modal_busy = 0;
}

void JealousyTick(TForm1& form) {
  if (form.flags.modal_busy) return;
  JealousyState& j = form.modes.jealousy;
  ++j.ticks;
  if (j.auto_close > 0) {
    if (--j.auto_close == 0) CloseJealousyMeter(form);
    return;
  }
  // Reached only without a countdown. The picture changes every 8 ticks: the first at tick 8, the
  // second at 16, the first again at 24.
  if (j.ticks % kAlternateTicks == 0) {
    ShowOnWindow(form, (j.ticks & kAlternateTicks) != 0 ? j.first : j.second);
  }
}

void CloseJealousyMeter(TForm1& form) {
  if (form.flags.run_mode != shell::kModeYaki || form.flags.modal_busy) return;
  JealousyState& j = form.modes.jealousy;
  form.flags.modal_busy = 1;
  render::StartPacing(form);
  for (int h = render::kScreenHeight - kRollStep; h > 0;) {
    ShowRolled(form, h);
    h -= kRollStep * render::PaceFrame(form, kRollPeriodMs);
  }
  form.flags.modal_busy = 0;
  SetPanelLocked(form, false);
  // The rolls wrote only to the work buffer and the window, so the display buffer still holds the
  // scene from before the meter.
  render::PresentDisplay(form);
  j.first = {};
  j.second = {};
  form.flags.run_mode = shell::kModeScript;
}

}  // namespace vrd::modes
