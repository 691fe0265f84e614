// Arbitrary "save0.dat", "save0.bak" and "kaiso.dat" through the merge: it
// only ever adds bits to what memory held, and leaves both copies whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <vector>

#include "engine/persist/global_data.h"
#include "engine/persist/persist.h"
#include "engine/shell/tform1.h"
#include "platform/file_io.h"
#include "platform/headless/headless_platform.h"
#include "platform/problem_log.h"

namespace {

// Aborting instead of using assert keeps the checks alive in builds that define NDEBUG, and the
// fuzzer reports the abort as a crash.
void Check(bool condition) {
  if (!condition) std::abort();
}

// One engine serves every input in the process, so the state a check depends on has to be reset
// for each run. The platform and settings are static because the engine, which is never deleted,
// is built on them.
vrd::TForm1& Engine() {
  static vrd::platform::HeadlessPlatform platform;
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "vrd-fuzz-global-data";
  static vrd::platform::SettingsStore settings(folder / "settings.ini");
  static vrd::TForm1* form = [] {
    vrd::platform::SetProblemLogPath({});
    auto* engine = new vrd::TForm1(platform, settings, folder);
    engine->FormCreate();
    return engine;
  }();
  return *form;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  vrd::TForm1& form = Engine();
  const std::filesystem::path& folder = form.persist.folder;
  // The first byte splits the rest between the three files.
  const std::size_t split = std::min<std::size_t>(data[0] * (size - 1) / 255, size - 1);
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  const auto current = rest.first(split);
  // The backup takes half of what the first file left, rounded down, and the recollection file
  // takes the remainder, so any of the three can be empty. With size 11 and a first byte of 128,
  // split is 128 * 10 / 255 = 5, giving files of 5, 2 and 3 bytes.
  const auto backup = rest.subspan(split, (size - 1 - split) / 2);
  const auto recollection = rest.subspan(split + backup.size());
  Check(vrd::platform::WriteWholeFile(folder / vrd::persist::kGlobalFileName, current).ok());
  Check(vrd::platform::WriteWholeFile(folder / vrd::persist::kGlobalBackupName, backup).ok());
  Check(vrd::platform::WriteWholeFile(folder / vrd::persist::kRecollectionFileName, recollection)
            .ok());
  // Memory starts from a few bits of its own each run.
  form.values.e_flags.ClearAll();
  form.values.gallery_unlocks.ClearAll();
  form.values.recollection_unlocks.ClearAll();
  form.values.read_marks.fill(0);
  // Deriving both positions from the input's length keeps a run reproducible; the remainders bound
  // them to 0..1023 and 0..10239.
  form.values.e_flags.Set(size % 1024);
  form.values.read_marks[size % 10240] = 0x81;
  // Taken before either read, so a bit lost by the recollection file or by the merge shows up
  // below.
  const std::vector<std::uint8_t> before = vrd::persist::GlobalBytes(form);
  vrd::persist::ReadRecollectionFile(form);
  vrd::persist::MergeGlobalData(form);
  const std::vector<std::uint8_t> after = vrd::persist::GlobalBytes(form);
  // A bit set before but clear after fails: 0x81 becoming 0x83 passes, while 0x81 becoming 0x80
  // leaves 0x01 and aborts.
  for (std::size_t i = 0; i < before.size(); ++i) Check((before[i] & ~after[i]) == 0);
  Check(vrd::platform::ReadWholeFile(folder / vrd::persist::kGlobalFileName) == after);
  Check(vrd::platform::ReadWholeFile(folder / vrd::persist::kGlobalBackupName) == after);
  return 0;
}
