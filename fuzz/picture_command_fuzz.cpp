// Arbitrary text through the picture commands: "gra ", "grb ", "clrb",
// "ptset " and "partsload " parse their arguments and change the layers.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "engine/render/picture_commands.h"
#include "engine/shell/tform1.h"
#include "platform/headless/headless_platform.h"

namespace {

vrd::TForm1& Engine() {
  static vrd::platform::HeadlessPlatform platform;
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "vrd-fuzz-picture-command";
  static vrd::platform::SettingsStore settings(folder / "settings.ini");
  static vrd::TForm1* form = [] {
    auto* engine = new vrd::TForm1(platform, settings, folder);
    engine->InitEngine();
    engine->screen.parts_sheet.Resize(64, 32);
    return engine;
  }();
  return *form;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  vrd::TForm1& form = Engine();
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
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
  return 0;
}
