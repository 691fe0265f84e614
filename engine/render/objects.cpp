// "obj_": free sprites drawn on the window frame by frame, straight from the
// script, or composed on an off-screen object screen first and shown in one
// copy.
#include <array>
#include <string_view>

#include "engine/archive/ascii.h"
#include "engine/picture/picture_loader.h"
#include "engine/render/pacing.h"
#include "engine/render/picture_commands.h"
#include "engine/render/picture_copy.h"
#include "engine/render/pixel_ops.h"
#include "engine/render/screen.h"
#include "engine/script/command_args.h"
#include "engine/script/expression.h"
#include "engine/shell/tform1.h"

namespace vrd::render {
namespace {

enum class ObjectCommand {
  Load,
  Delete,
  Set,
  Erase,
  MakeScreen,
  EndScreen,
  ResetScreen,
  SetOnScreen,
  ShowScreen,
  Fix
};

struct ObjectWord {
  std::string_view word;
  ObjectCommand command;
};
// First match in this order.
constexpr std::array<ObjectWord, 10> kObjectWords = {{
    {"load ", ObjectCommand::Load},
    {"del ", ObjectCommand::Delete},
    {"set ", ObjectCommand::Set},
    {"era ", ObjectCommand::Erase},
    {"b_make", ObjectCommand::MakeScreen},
    {"b_end", ObjectCommand::EndScreen},
    {"b_reset", ObjectCommand::ResetScreen},
    {"b_set ", ObjectCommand::SetOnScreen},
    {"b_show", ObjectCommand::ShowScreen},
    {"fix", ObjectCommand::Fix},
}};

// The slot an object number names; slots outside the table name nothing.
ObjectSlot* SlotOf(TForm1& form, std::int32_t number) {
  if (number < 0 || number >= kObjectSlotCount) return nullptr;
  return &form.screen.objects[static_cast<std::size_t>(number)];
}

ObjectSlot* AllocatedSlot(TForm1& form, std::int32_t number) {
  ObjectSlot* slot = SlotOf(form, number);
  return slot != nullptr && slot->allocated ? slot : nullptr;
}

// The numbers of "n, x, y [, wait]", each an expression.
struct Placement {
  std::int32_t number = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t wait = 0;
};
Placement ParsePlacement(TForm1& form, std::string_view text) {
  const auto fields = script::SplitFields(text, 4);
  std::array<std::int32_t, 4> values{};
  for (std::size_t i = 0; i < fields.size(); ++i) values[i] = script::EvalExpr(form, fields[i]);
  return {values[0], values[1], values[2], values[3]};
}

void Load(TForm1& form, std::string_view arguments, std::string_view text) {
  ObjectSlot* slot = SlotOf(form, script::EvalExpr(form, script::SplitFields(text, 2)[0]));
  if (slot == nullptr) return;
  slot->allocated = true;
  Picture loaded;
  if (!archive::LoadPicture(form.archives, ObjectPictureName(arguments), loaded)) return;
  slot->picture = std::move(loaded);
  slot->backing.Resize(slot->picture.width, slot->picture.height / 2);
}

// The object blended over the screen picture `from` at (x, y) into its
// backing. Each row blends whole 8-byte groups only, so the last bytes of a
// row whose width is no multiple of 8 bytes keep the screen's pixels.
void BlendOnto(ObjectSlot& slot, const Picture& from, std::int32_t x, std::int32_t y) {
  Picture& backing = slot.backing;
  const int width = backing.width;
  const int height = backing.height;
  backing.Fill(0, 0, 0);
  CopyArea(from, x, y, width, height, backing, 0, 0);
  const int groups = 3 * width / 8;
  for (int r = 0; r < height; ++r) {
    MaskedBlend(backing.Row(r), slot.picture.Row(r), groups, slot.picture.Row(height + r),
                backing.Row(r));
  }
}

// "set " and "fix" (which also leaves the object in the display buffer).
// Each starts the pacing, so its frame wait counts from its own start.
void Draw(TForm1& form, const Placement& at, bool fix) {
  ObjectSlot* slot = AllocatedSlot(form, at.number);
  if (slot == nullptr) return;
  StartPacing(form);
  Screen& screen = form.screen;
  BlendOnto(*slot, screen.display_buffer, at.x, at.y);
  CopyWhole(slot->backing, screen.pb, at.x, at.y);
  if (fix) CopyWhole(slot->backing, screen.display_buffer, at.x, at.y);
  PresentPB(form);
  if (at.wait != 0) PaceFrame(form, static_cast<std::uint32_t>(at.wait));
}

void Erase(TForm1& form, const Placement& at) {
  const ObjectSlot* slot = AllocatedSlot(form, at.number);
  if (slot == nullptr) return;
  StartPacing(form);
  CopyWhole(slot->picture, form.screen.pb, at.x, at.y);
  PresentPB(form);
  if (at.wait != 0) PaceFrame(form, static_cast<std::uint32_t>(at.wait));
}

void SetOnScreen(TForm1& form, const Placement& at) {
  Screen& screen = form.screen;
  ObjectSlot* slot = AllocatedSlot(form, at.number);
  if (!screen.object_screen_exists || slot == nullptr) return;
  BlendOnto(*slot, screen.object_screen, at.x, at.y);
  CopyWhole(slot->backing, screen.object_screen, at.x, at.y);
}

}  // namespace

void CommandObject(TForm1& form, std::string_view arguments) {
  const ObjectWord* found = nullptr;
  for (const ObjectWord& candidate : kObjectWords) {
    if (StartsWithIgnoringAsciiCase(arguments, candidate.word)) {
      found = &candidate;
      break;
    }
  }
  if (found == nullptr) return;
  // "fix" is followed by one separator character before its numbers.
  const std::size_t skip = found->word.size() + (found->command == ObjectCommand::Fix ? 1 : 0);
  const std::string_view text = script::TextFrom(arguments, skip);
  Screen& screen = form.screen;
  switch (found->command) {
    case ObjectCommand::Load:
      Load(form, arguments, text);
      break;
    case ObjectCommand::Delete:
      if (ObjectSlot* slot = AllocatedSlot(form, script::EvalExpr(form, text))) {
        *slot = ObjectSlot{};
      }
      break;
    case ObjectCommand::Set:
      Draw(form, ParsePlacement(form, text), /*fix=*/false);
      break;
    case ObjectCommand::Fix:
      Draw(form, ParsePlacement(form, text), /*fix=*/true);
      break;
    case ObjectCommand::Erase:
      Erase(form, ParsePlacement(form, text));
      break;
    case ObjectCommand::MakeScreen:
      if (!screen.object_screen_exists) {
        screen.object_screen.Resize(kScreenWidth, kScreenHeight);
        screen.object_screen_exists = true;
      }
      StartPacing(form);
      break;
    case ObjectCommand::EndScreen:
      screen.object_screen = Picture{};
      screen.object_screen_exists = false;
      break;
    case ObjectCommand::ResetScreen:
      if (!screen.object_screen_exists) break;
      StartPacing(form);
      screen.object_screen = screen.display_buffer;
      break;
    case ObjectCommand::SetOnScreen:
      SetOnScreen(form, ParsePlacement(form, text));
      break;
    case ObjectCommand::ShowScreen:
      if (!screen.object_screen_exists) break;
      screen.pb = screen.object_screen;
      PresentPB(form);
      break;
  }
}

}  // namespace vrd::render
