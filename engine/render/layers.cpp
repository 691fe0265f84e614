/*
 * Keeps a scene as four layers, a set of layer flags and three recorded names, and composes the
 * flagged layers over the background into one composite. A picture command is parsed, its name
 * recorded, its pixels loaded and its flag set, and the screen is then updated unless updates are
 * deferred. During a fast skip no pixels are loaded, so names and flags run ahead of the layers
 * until RestorePictures reloads from them. A flag says which layer is drawn and a name says where
 * its pixels come from; the centre and left slots share one name.
 */
#include "engine/render/layers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/archive/ascii.h"
#include "engine/picture/picture_loader.h"
#include "engine/render/pixel_ops.h"
#include "engine/render/screen_update.h"
#include "engine/shell/tform1.h"
#include "engine/text/message_window.h"

namespace vrd::render {
namespace {

// RestorePictures loads from what is stored here, so it sees the name cut to kRecordedNameLength
// bytes. The field is an unchecked index and must be one of the kName constants.
void RecordName(TForm1& form, int field, std::string_view name) {
  form.screen.current_picture_names[static_cast<std::size_t>(field)] =
      std::string(name.substr(0, kRecordedNameLength));
}

// The centre picture's mirror: the picture drawn onto itself stretched into
// the rectangle from (w, 0) to (0, screen height), which turns it left to
// right and stretches its rows to the screen's height; rows past the
// picture's own height fall outside it, rows past the screen's stay as they
// were.
void MirrorStretch(Picture& picture) {
  if (picture.width <= 0 || picture.height <= 0) return;
  // Reading needs an untouched copy, because the writes below overwrite pixels that later columns
  // and rows still have to fetch.
  const Picture source = picture;
  const int rows = std::min(picture.height, kScreenHeight);
  for (int y = 0; y < rows; ++y) {
    // A picture half as tall as the screen takes row y / 2, so its upper half fills all its rows,
    // each shown twice; one twice as tall takes every second row. As y stays below kScreenHeight,
    // from_y stays below the source height.
    const int from_y =
        static_cast<int>(static_cast<std::int64_t>(y) * source.height / kScreenHeight);
    const std::uint8_t* from = source.Row(from_y);
    std::uint8_t* to = picture.Row(y);
    for (int x = 0; x < picture.width; ++x) {
      // In a row 4 pixels wide, x = 0 fetches pixel 3 and x = 3 fetches pixel 0; the three bytes
      // move together to keep the colour order.
      std::memcpy(to + static_cast<std::size_t>(x) * 3,
                  from + static_cast<std::size_t>(picture.width - 1 - x) * 3, 3);
    }
  }
}

// Loads a slot picture and, when it was found, its mask (whose own result
// does not matter: a missing mask leaves the previous one in place).
bool LoadSlotPicture(TForm1& form, std::string_view name, Picture& layer, Picture& mask) {
  if (!archive::LoadPicture(form.archives, name, layer)) return false;
  archive::LoadPicture(form.archives, MaskName(name), mask);
  return true;
}

// The left edge of a slot picture `width` wide centred at `centre`, which
// scripts may set to any value: taken in 64 bits and held to what an int can
// say, far outside the screen either way.
int SlotLeft(std::int64_t centre, int width) {
  // Half of an odd width is rounded down: centre 100 and width 41 give a left edge of 80.
  return static_cast<int>(std::clamp<std::int64_t>(
      centre - width / 2, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// "s" and three colour digits: the background filled with that colour, at the
// size the layer has, like a picture loaded into it (the layer is only ever
// resized by what is loaded).
void FillSolidBackground(Screen& screen, const std::string& name) {
  auto level = [&](std::size_t i) {
    return static_cast<std::uint8_t>(i < name.size() ? SolidColourLevel(name[i]) : 0);
  };
  // Fill takes blue first, so the digits run blue, green, red: "s00g" gives full red. Digits the
  // name lacks count as 0.
  screen.background_layer.Fill(level(1), level(2), level(3));
}

}  // namespace

std::string MaskName(std::string_view name) {
  std::string mask(name);
  // The first letter is replaced, not added to: "Bchr01" becomes "Mchr01".
  if (!mask.empty()) mask[0] = 'M';
  return mask;
}

// "Bchr01 L 5", "Bchr01,5,L" and "Bchr01 5L" all name picture Bchr01, the
// left slot and transition 5.
PictureArguments ParsePictureArguments(std::string_view text) {
  constexpr std::size_t kArgumentLimit = 64;
  PictureArguments parsed;
  std::size_t i = 0;
  while (i < text.size() && text[i] != ' ' && text[i] != ',' && text[i] != ']') ++i;
  parsed.name = std::string(text.substr(0, i));
  if (i >= text.size() || text[i] == ']') return parsed;
  // The limit counts from the start of the text, name included, but does not shorten the name
  // itself.
  const std::size_t end = std::min(text.size(), kArgumentLimit);
  for (++i; i < end && text[i] != ']'; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      int number = 0;
      while (i < end && text[i] >= '0' && text[i] <= '9') {
        // Holding the number at 1000000 keeps the next multiplication by 10 inside an int, however
        // many digits follow.
        number = std::min(number * 10 + (text[i] - '0'), 1000000);
        ++i;
      }
      parsed.transition = number;
      // The digit loop already stands on the character after the number, and the for loop would
      // step over it; without this, "5L" would lose its L.
      --i;
    } else if (c == 'L' || c == 'l') {
      parsed.slot = Slot::Left;
    } else if (c == 'R' || c == 'r') {
      parsed.slot = Slot::Right;
    }
  }
  return parsed;
}

std::vector<std::string> PicturesLoadedBy(std::string_view arguments) {
  PictureArguments parsed = ParsePictureArguments(arguments);
  if (parsed.name.empty()) return {};
  switch (parsed.name.front()) {
    case 'A':
    case 'a':
      return {std::move(parsed.name)};
    case 'B':
    case 'b': {
      // The mask name has to be built before parsed.name is moved into the result.
      std::string mask = MaskName(parsed.name);
      return {std::move(parsed.name), std::move(mask)};
    }
    default:
      return {};
  }
}

int SolidColourLevel(char c) {
  if (c >= '0' && c <= '9') return 16 * (c - '0');
  if (c >= 'a' && c <= 'f') return 16 * (c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return 16 * (c - 'A' + 10);
  // The hexadecimal digits stop at 16 * 15 = 240, so full brightness needs a letter of its own.
  if (c == 'g' || c == 'G') return 255;
  return 0;
}

void ComposeLayers(TForm1& form) {
  Screen& screen = form.screen;
  const auto& s = form.values.table;
  Picture& composite = screen.composite;
  const Picture& background = screen.background_layer;
  // Only the area both pictures share is copied; where the background is smaller, the composite
  // keeps the pixels it had.
  const int rows = std::min(background.height, composite.height);
  const std::size_t bytes = std::min(background.stride(), composite.stride());
  for (int y = 0; y < rows; ++y) std::memcpy(composite.Row(y), background.Row(y), bytes);

  const int flags = s.S(sys::kLayerFlags);
  if (flags == kLayerNone) return;
  // Compared as a whole value, not as a bit: the centre is drawn only when it is flagged alone.
  if (flags == kLayerCentre) {
    const Picture& centre = screen.centre_layer;
    MaskedBlitAt(composite, centre, 0,
                 SlotLeft(std::int64_t{kScreenCentreX} + s.S(sys::kCentreSlotOffset), centre.width),
                 screen.centre_mask);
    return;
  }
  if (flags & kLayerLeft) {
    MaskedBlitAt(composite, screen.left_layer, 0,
                 SlotLeft(s.S(sys::kLeftSlotX), screen.left_layer.width), screen.left_mask);
  }
  // Drawn after the left picture, so the right one lies on top where they overlap.
  if (flags & kLayerRight) {
    MaskedBlitAt(composite, screen.right_layer, 0,
                 SlotLeft(s.S(sys::kRightSlotX), screen.right_layer.width), screen.right_mask);
  }
}

void PictureCommand(TForm1& form, std::string_view arguments) {
  Screen& screen = form.screen;
  auto& s = form.values.table;
  text::InvalidateWindowCache(form);
  const PictureArguments parsed = ParsePictureArguments(arguments);
  if (parsed.name.empty()) return;
  // While fast skipping, slot commands still record their name and set their flag without loading,
  // which is all RestorePictures needs to rebuild the layers later.
  const bool fast_skip = form.flags.skip_state == shell::kSkipFast;
  switch (parsed.name.front()) {
    case 'A':
    case 'a': {
      modes::MarkGallerySeen(form, AsciiUpper(parsed.name));
      RecordName(form, kNameBackground, parsed.name);
      if (fast_skip) return;
      if (!archive::LoadPicture(form.archives, parsed.name, screen.background_layer)) return;
      // With updates deferred the flags stay, so slot pictures already flagged are still drawn
      // over the new background; otherwise the background is shown alone.
      if (!screen.defer_update) {
        s.S(sys::kLayerFlags) = kLayerNone;
        UpdateScreen(form, parsed.transition);
      }
      return;
    }
    case 'B':
    case 'b':
      switch (parsed.slot) {
        case Slot::None:
          RecordName(form, kNameCentreOrLeft, parsed.name);
          if (fast_skip) {
            s.S(sys::kLayerFlags) = kLayerCentre;
          } else if (LoadSlotPicture(form, parsed.name, screen.centre_layer, screen.centre_mask)) {
            // Picture and mask have to be mirrored alike, or the mask would cut out the wrong
            // pixels.
            if (s.S(sys::kCentreMirror) == 1) {
              MirrorStretch(screen.centre_layer);
              MirrorStretch(screen.centre_mask);
            }
            // Assigned rather than or-ed in, which drops both side slots.
            s.S(sys::kLayerFlags) = kLayerCentre;
          }
          break;
        case Slot::Left:
        case Slot::Right: {
          const bool left = parsed.slot == Slot::Left;
          // Drops the centre bit and keeps the other side: 4 becomes 0, while 2 stays 2 and
          // becomes 3 once the left bit is added. This happens even when the load then fails.
          s.S(sys::kLayerFlags) &= kLayerLeft | kLayerRight;
          RecordName(form, left ? kNameCentreOrLeft : kNameRight, parsed.name);
          const int bit = left ? kLayerLeft : kLayerRight;
          if (fast_skip ||
              LoadSlotPicture(form, parsed.name, left ? screen.left_layer : screen.right_layer,
                              left ? screen.left_mask : screen.right_mask)) {
            s.S(sys::kLayerFlags) |= bit;
          }
          break;
        }
      }
      // Reached after a failed load and during a fast skip too, unlike the background case, which
      // returns early for both.
      if (!screen.defer_update) UpdateScreen(form, parsed.transition);
      return;
    case 'S':
    case 's': {
      RecordName(form, kNameBackground, parsed.name);
      if (fast_skip) return;
      FillSolidBackground(screen, parsed.name);
      s.S(sys::kLayerFlags) = kLayerNone;
      if (!screen.defer_update) UpdateScreen(form, parsed.transition);
      return;
    }
    default:
      return;
  }
}

void ClearSlots(TForm1& form, std::string_view arguments) {
  auto& s = form.values.table;
  auto& names = form.screen.current_picture_names;
  text::InvalidateWindowCache(form);
  int transition = 0;
  for (std::size_t i = 0; i < arguments.size() && arguments[i] >= '0' && arguments[i] <= '9'; ++i) {
    transition = std::min(transition * 10 + (arguments[i] - '0'), 1000000);
  }
  const char last = arguments.empty() ? '\0' : arguments.back();
  // A centre picture is removed whatever slot letter the arguments end in.
  if (s.S(sys::kLayerFlags) == kLayerCentre) {
    s.S(sys::kLayerFlags) = kLayerNone;
    names[kNameCentreOrLeft].clear();
    names[kNameRight].clear();
  } else if (last == 'L' || last == 'l') {
    // Flags 3 become 2. The left name stays recorded here; RestorePictures clears it when it finds
    // the slot no longer flagged.
    s.S(sys::kLayerFlags) &= kLayerRight;
  } else if (last == 'R' || last == 'r') {
    s.S(sys::kLayerFlags) &= kLayerLeft;
  } else {
    names[kNameCentreOrLeft].clear();
    names[kNameRight].clear();
    s.S(sys::kLayerFlags) = kLayerNone;
  }
  // Runs whatever defer_update says, unlike the update in PictureCommand.
  UpdateScreen(form, transition);
}

void RestorePictures(TForm1& form) {
  Screen& screen = form.screen;
  auto& names = screen.current_picture_names;
  text::InvalidateWindowCache(form);
  const std::string& background = names[kNameBackground];
  if (!background.empty()) {
    // A solid colour has no picture to load, so it is filled again from its recorded digits.
    if (background.front() == 's' || background.front() == 'S') {
      FillSolidBackground(screen, background);
    } else {
      archive::LoadPicture(form.archives, background, screen.background_layer);
    }
  }
  const int flags = form.values.table.S(sys::kLayerFlags);
  switch (flags) {
    case kLayerNone:
      names[kNameCentreOrLeft].clear();
      names[kNameRight].clear();
      break;
    case kLayerCentre:
      LoadSlotPicture(form, names[kNameCentreOrLeft], screen.centre_layer, screen.centre_mask);
      break;
    default:
      // Forgets the name of the side that is not shown. With both sides flagged the value is 3,
      // neither test matches and both names are kept for loading.
      if (flags == kLayerLeft) names[kNameRight].clear();
      if (flags == kLayerRight) names[kNameCentreOrLeft].clear();
      if (flags & kLayerLeft) {
        LoadSlotPicture(form, names[kNameCentreOrLeft], screen.left_layer, screen.left_mask);
      }
      if (flags & kLayerRight) {
        LoadSlotPicture(form, names[kNameRight], screen.right_layer, screen.right_mask);
      }
      break;
  }
  ComposeLayers(form);
}

}  // namespace vrd::render
