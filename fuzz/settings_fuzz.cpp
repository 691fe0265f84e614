// Feeds arbitrary bytes to the settings file parser and the value codec. The
// text of a parsed file comes back byte for byte; a value written into it
// reads back as written, also after parsing the changed text again, and
// leaves the other values as they were; any value survives its file form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/settings_store.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

using vrd::platform::kGameKey;
using vrd::platform::kLauncherKey;
using vrd::platform::SettingsDocument;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  SettingsDocument document(text);
  Check(document.text() == text);

  // The input's first bytes double as a CP932 value.
  const std::string value = text.substr(0, 48);
  Check(vrd::platform::DecodeSettingValue(vrd::platform::EncodeSettingValue(value)) == value);

  const std::optional<std::string> other = document.Read(kGameKey, "FONTSIZE");
  const std::optional<std::string> launcher = document.Read(kLauncherKey, "Start");
  const bool changed = document.Write(kGameKey, {{"PlayerName", value}, {"GV01", "7"}});
  Check(changed || document.text() == text);
  Check(document.Read(kGameKey, "playername") == value);
  Check(!document.Write(kGameKey, {{"PlayerName", value}}));

  const SettingsDocument again(document.text());
  Check(again.Read(kGameKey, "PlayerName") == value);
  Check(again.Read(kGameKey, "GV01") == std::string("7"));
  Check(again.Read(kGameKey, "FONTSIZE") == other);
  Check(again.Read(kLauncherKey, "Start") == launcher);

  document.DeleteValue(kGameKey, "PlayerName");
  Check(!document.Read(kGameKey, "PlayerName").has_value());
  Check(SettingsDocument(document.text()).Read(kLauncherKey, "Start") == launcher);
  document.DeleteKey(kGameKey);
  Check(!document.HasKey(kGameKey));
  Check(SettingsDocument(document.text()).Read(kLauncherKey, "Start") == launcher);
  return 0;
}
