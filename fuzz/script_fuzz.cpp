// Arbitrary bytes as a decoded running script: fetch, classify and run lines
// through the interpreter step, then search the script for blocks and labels.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "engine/script/interpreter.h"
#include "engine/script/script_search.h"
#include "engine/shell/tform1.h"
#include "fuzz/fuzz_folder.h"
#include "platform/headless/headless_platform.h"

namespace {

// The engine is built on the first call and then reused, so whatever one script changes is still
// there for the next unless the entry point resets it.
vrd::TForm1& Engine() {
  static vrd::platform::HeadlessPlatform platform;
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "vrd-fuzz-script";
  static vrd::platform::SettingsStore settings(folder / "settings.ini");
  static vrd::TForm1* form = [] {
    vrd::fuzzing::QuietProblems();
    auto* engine = new vrd::TForm1(platform, settings, folder);
    engine->InitEngine();
    // Looping scripts are legal; keep each input fast.
    engine->script.max_lines_per_step = 200;
    return engine;
  }();
  return *form;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vrd::TForm1& form = Engine();
  auto& script = form.script;
  // Input past the script capacity is ignored, and the searches below use the shortened size too.
  size = std::min<std::size_t>(size, vrd::script::kScriptCapacity);
  std::copy(data, data + size, script.script_buffer.begin());
  // The copy does not clear the rest of the buffer, where bytes of a longer earlier input may
  // remain, so the size must be set each time.
  script.script_size = static_cast<std::int32_t>(size);
  // The previous input may have stopped anywhere, even inside a call, so execution restarts from
  // the first byte with an empty call stack.
  script.script_pos = 0;
  script.need_line = 1;
  script.running = 1;
  script.call_depth = 0;
  for (int step = 0; step < 16; ++step) {
    // Cleared before each step so that a wait or sleep begun by one step does not carry over into
    // the next.
    form.flags.wait_kind = 0;
    form.flags.sleep_ticks = 0;
    vrd::script::StepScript(form);
  }
  // The name is the input's own first bytes, at most 12, and can contain NULs or line breaks.
  const std::string_view name(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 12));
  vrd::script::FindLabel(script.Script(), name);
  vrd::script::FindNamedEnd(script.Script(), 0, name);
  vrd::script::FindNamedStart(script.Script(), 0, name);
  vrd::script::FindByte(script.Script(), static_cast<std::int32_t>(size / 2), '}');
  return 0;
}
