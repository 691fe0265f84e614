#include "engine/persist/persist.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/shell/tform1.h"

namespace vrd::persist {

namespace {

std::string GlobalValueName(int i) {
  char name[8];
  std::snprintf(name, sizeof name, "GV%02d", i);
  return name;
}

}  // namespace

// The files of the player-wide data ("save0.dat", "kaiso.dat") join the global
// values here when they arrive.
void LoadGlobalData(TForm1& form) {
  for (int i = 0; i < 10; ++i) form.values.table.G(i) = form.config.global_values[i];
  SaveGlobalData(form);
}

void SaveGlobalData(TForm1& form) {
  std::vector<std::pair<std::string, std::string>> values;
  values.reserve(form.config.global_values.size());
  for (int i = 0; i < 10; ++i) {
    values.emplace_back(GlobalValueName(i), std::to_string(form.values.table.G(i)));
  }
  form.settings.WriteMany(platform::kGameKey, values);
}
void OpenLoadDialog(TForm1& /*form*/) {}
void OpenSaveDialog(TForm1& /*form*/) {}
void QuickSave(TForm1& /*form*/) {}
void QuickLoad(TForm1& /*form*/) {}
void CommandGameClear(TForm1& form) {
  const int count = form.settings.ReadInteger(platform::kGameKey, "Clear", 0) + 1;
  form.settings.WriteInteger(platform::kGameKey, "Clear", count);
  form.config.clear_count = count;
  form.values.table.S(sys::kClearCount) = count;
  form.values.e_flags.Set(999);
  SaveGlobalData(form);
}

}  // namespace vrd::persist
