// The screen pictures, allocated once at start-up, and what reaches the window.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/render/picture.h"

namespace vrd {
class TForm1;
}

namespace vrd::render {

inline constexpr int kScreenWidth = 800;
inline constexpr int kScreenHeight = 600;
inline constexpr int kScreenCentreX = kScreenWidth / 2;
inline constexpr int kScreenCentreY = kScreenHeight / 2;

// A free sprite of "obj_": its picture holds the image in the top half and
// the mask in the bottom half; the backing holds the screen under it while
// it is drawn.
struct ObjectSlot {
  bool allocated = false;
  Picture picture;
  Picture backing;
};
inline constexpr int kObjectSlotCount = 32;

struct Screen {
  Picture pb;  // the drawing surface shown in the window
  Picture background_layer;
  Picture centre_layer;
  Picture centre_mask;
  Picture composite;
  Picture display_buffer;
  Picture previous_screen;
  Picture work_buffer;
  Picture spare_buffer;
  Picture left_layer;
  Picture left_mask;
  Picture right_layer;
  Picture right_mask;
  Picture parts_sheet;
  // Layer state: the recorded names (background, centre-or-left, right) and
  // whether picture commands load without updating the screen ("grb ").
  std::array<std::string, 3> current_picture_names;
  bool defer_update = false;
  std::uint32_t pacing_base = 0;
  // Objects: the slots and the optional off-screen picture they are composed on.
  std::array<ObjectSlot, kObjectSlotCount> objects;
  bool object_screen_exists = false;
  Picture object_screen;
  // System pictures
  Picture choice_button;       // "sys_sw": button image left, its mask right
  Picture choice_button_long;  // "sys_sw2", for captions over 23 bytes
};

// The eight full-screen pictures, the four empty character pictures, the empty
// parts sheet, and `PB` filled black.
void AllocateScreenPictures(Screen& screen);

// The system pictures of start-up (message window, choice buttons, quick
// buttons, click-wait marker, empty-slot preview).
void CreateSystemPictures(TForm1& form);

// Shows `PB` in the window.
void PresentPB(TForm1& form);
// Puts the display buffer on the window.
void PresentDisplay(TForm1& form);

// Frees every object slot and the object screen.
void ClearObjectSlots(TForm1& form);

}  // namespace vrd::render
