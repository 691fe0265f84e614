// The scene's layers (background, left, right, centre) and the commands that
// change them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vrd {
class TForm1;
}

namespace vrd::render {

// Bits of sys::kLayerFlags: the centre slot excludes the two side slots.
inline constexpr int kLayerNone = 0;  // the background alone
inline constexpr int kLayerLeft = 1;
inline constexpr int kLayerRight = 2;
inline constexpr int kLayerCentre = 4;

inline constexpr int kNameBackground = 0;
inline constexpr int kNameCentreOrLeft = 1;
inline constexpr int kNameRight = 2;
inline constexpr std::size_t kRecordedNameLength = 29;

enum class Slot { None, Left, Right };

// A picture command's text: the name up to a blank, "," or "]", then within
// the first 64 bytes a transition number and a slot letter in any order.
struct PictureArguments {
  std::string name;
  int transition = -1;
  Slot slot = Slot::None;
};
PictureArguments ParsePictureArguments(std::string_view text);

// The mask of a slot picture has the picture's name with M in front.
std::string MaskName(std::string_view name);

// The pictures a picture command loads: a background, or a slot picture and
// its mask; none for a solid colour or a name of another kind.
std::vector<std::string> PicturesLoadedBy(std::string_view arguments);

// Background into the composite, then the slot pictures the layer flags show.
void ComposeLayers(TForm1& form);

// "gra " and "grb ": load and record a picture by the kind its name gives,
// then update the screen unless updates are deferred.
void PictureCommand(TForm1& form, std::string_view arguments);

// "clrb": removes slot pictures and updates the screen.
void ClearSlots(TForm1& form, std::string_view arguments);

// Rebuilds the layers from the recorded picture names and the layer flags,
// then composes them: after a load, when skipping that only recorded names
// ends, when the backlog or a menu closes, and when a choice begins. The
// screen is not updated; callers do that in the way their moment needs.
void RestorePictures(TForm1& form);

// The level of a solid-colour digit: 0-9 give 16 x digit, a-f 160-240, g 255.
int SolidColourLevel(char c);

}  // namespace vrd::render
