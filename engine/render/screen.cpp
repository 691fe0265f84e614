/*
 * Sizes the screen's pictures, resets its object slots and presents frames, which reach the
 * platform by way of pb.
 */
#include "engine/render/screen.h"

#include "engine/shell/tform1.h"
#include "engine/text/message_window.h"

namespace vrd::render {

void AllocateScreenPictures(Screen& screen) {
  for (Picture* full : {&screen.pb, &screen.background_layer, &screen.centre_layer,
                        &screen.centre_mask, &screen.composite, &screen.display_buffer,
                        &screen.previous_screen, &screen.work_buffer, &screen.spare_buffer}) {
    full->Resize(kScreenWidth, kScreenHeight);
  }
  for (Picture* empty : {&screen.left_layer, &screen.left_mask, &screen.right_layer,
                         &screen.right_mask, &screen.parts_sheet}) {
    empty->Resize(0, 0);
  }
}

void CreateSystemPictures(TForm1& form) {
  text::CreateMessageWindowPictures(form);
}

void PresentPB(TForm1& form) {
  form.platform.Present(form.screen.pb.View());
}

void PresentDisplay(TForm1& form) {
  // Replaces whatever pb held, because PresentPB shows only pb.
  form.screen.pb = form.screen.display_buffer;
  PresentPB(form);
}

void ClearObjectSlots(TForm1& form) {
  Screen& screen = form.screen;
  // The flag and the object screen are reset together with the slots, so the flag cannot claim a
  // picture that has just been emptied.
  for (ObjectSlot& slot : screen.objects) slot = ObjectSlot{};
  screen.object_screen_exists = false;
  screen.object_screen = Picture{};
}

}  // namespace vrd::render
