// Arbitrary text through the picture commands: "gra ", "grb ", "clrb",
// "ptset " and "partsload " parse their arguments, load pictures from the game
// folder's archives and change the layers.
//
// Input: one byte choosing the command and the state it meets, the command's
// text up to the first NUL, then the bytes of a picture archive written into
// the game folder (the JPEG archive when bit 0x20 of the first byte is set,
// else the first picture volume), so loads go through real files and reach
// the decoders.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/archive/archive_set.h"
#include "engine/render/picture_commands.h"
#include "engine/shell/tform1.h"
#include "fuzz/fuzz_folder.h"
#include "platform/headless/headless_platform.h"

namespace {

vrd::TForm1& Engine() {
  static vrd::platform::HeadlessPlatform platform;
  static vrd::platform::SettingsStore settings(vrd::fuzzing::ScratchFolder() / "settings.ini");
  static vrd::TForm1* form = [] {
    vrd::fuzzing::QuietProblems();
    auto* engine = new vrd::TForm1(platform, settings, vrd::fuzzing::ScratchFolder());
    engine->InitEngine();
    engine->screen.parts_sheet.Resize(64, 32);
    return engine;
  }();
  return *form;
}

constexpr const char* kPictureArchives[] = {"mg_gra.vrd", "mg_gjp.vrd"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  vrd::TForm1& form = Engine();
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  const auto nul = std::find(rest.begin(), rest.end(), std::uint8_t{0});
  const std::string_view text(reinterpret_cast<const char*>(rest.data()),
                              static_cast<std::size_t>(nul - rest.begin()));
  const std::span<const std::uint8_t> archive =
      nul == rest.end() ? std::span<const std::uint8_t>() : rest.subspan(text.size() + 1);
  const bool jpeg = (data[0] & 0x20) != 0;
  vrd::fuzzing::WriteScratchFile(kPictureArchives[jpeg ? 1 : 0], archive);
  vrd::fuzzing::WriteScratchFile(kPictureArchives[jpeg ? 0 : 1], {});
  vrd::archive::BuildMediaIndexes(form.archives, vrd::fuzzing::ScratchFolder(), "");

  // The first byte picks the command and the state it meets.
  form.flags.skip_state = (data[0] & 0x10) ? 3 : 0;
  form.values.table.S(23) = data[0] & 7;
  form.values.table.S(12) = (data[0] >> 3) & 1;
  switch (data[0] % 5) {
    case 0:
      vrd::render::CommandGra(form, text);
      break;
    case 1:
      vrd::render::CommandGrb(form, text);
      break;
    case 2:
      vrd::render::CommandClrb(form, text);
      break;
    case 3:
      vrd::render::CommandPtset(form, text);
      break;
    default:
      vrd::render::CommandPartsLoad(form, text);
      break;
  }
  vrd::fuzzing::ForgetProblems();
  return 0;
}
