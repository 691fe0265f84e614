// Per-user settings in place of a registry: named string values grouped under
// key paths such as "Software\QOR\MIRUNE", kept in one human-readable file.
//
// The file is UTF-8; values are handed to callers in CP932. Key paths and value
// names compare without regard to ASCII case. Every write re-reads the file
// under an advisory lock and replaces it atomically (temporary file, fsync,
// rename), so two programs writing at once lose nothing and a crash never
// leaves a torn file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vrd::platform {

inline constexpr std::string_view kGameKey = "Software\\QOR\\MIRUNE";
inline constexpr std::string_view kLauncherKey = "Software\\Veradune\\SU_LAUNCHER";

class SettingsStore {
 public:
  explicit SettingsStore(std::filesystem::path file) : file_(std::move(file)) {}

  // $XDG_CONFIG_HOME/vrd/settings.ini, with ~/.config when the variable is unset.
  static std::filesystem::path DefaultPath();

  const std::filesystem::path& path() const { return file_; }

  std::optional<std::string> Read(std::string_view key, std::string_view name) const;
  std::string ReadString(std::string_view key, std::string_view name,
                         std::string_view fallback) const;
  // A missing value, or one that is not a decimal 32-bit integer, reads as the fallback.
  int ReadInteger(std::string_view key, std::string_view name, int fallback) const;

  bool Write(std::string_view key, std::string_view name, std::string_view value);
  bool WriteInteger(std::string_view key, std::string_view name, int value);
  // Several values in one replacement of the file.
  bool WriteMany(std::string_view key,
                 const std::vector<std::pair<std::string, std::string>>& values);
  bool DeleteValue(std::string_view key, std::string_view name);
  bool DeleteKey(std::string_view key);

 private:
  std::filesystem::path file_;
};

// Parses decimal text the way settings are read: optional blanks, an optional
// sign, digits, optional trailing blanks; nothing else, and within 32 bits.
std::optional<int> ParseSettingInteger(std::string_view text);

}  // namespace vrd::platform
