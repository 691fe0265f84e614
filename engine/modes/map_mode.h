// Map mode ("map"): characters on a town map, one chosen to go on with its
// script; and the jealousy meter ("yaki"), a picture that rolls down over
// the screen.
#pragma once

#include <string_view>

#include "engine/modes/map_layout.h"
#include "engine/render/picture.h"

namespace vrd {
class TForm1;
}

namespace vrd::modes {

struct MapState {
  MapDefinition definition;
  PlacedMap placed;
  render::Picture background_a, background_b, icons, work;
  bool pictures_loaded = false;
  int hovered = 0;
  bool jealousy_button_off = false;  // the map keeps the meter's button disabled
};

struct JealousyState {
  render::Picture first, second;
  int auto_close = 0;  // ticks left; 0 never closes by itself
  int ticks = 0;
};

// The level picture for V910: its name, or empty for a copy of "TOREN_00".
std::string JealousyPictureName(int value);

void LoadMapDefinition(TForm1& form);
void ShowMap(TForm1& form, std::string_view name);
void HoverMap(TForm1& form, int x, int y);
void ChooseOnMap(TForm1& form);
// The map left without a choice (a load replaces the game): the meter's
// button comes back and, when memory is saved, the pictures go.
void LeaveMap(TForm1& form);
void OpenJealousyMeter(TForm1& form, int duration);
void JealousyTick(TForm1& form);
void CloseJealousyMeter(TForm1& form);

}  // namespace vrd::modes
