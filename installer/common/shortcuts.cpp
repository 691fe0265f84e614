/*
 * Writes and deletes the desktop files that stand in for Start-menu shortcuts. ProgramsFolder
 * finds the menu's root, and CreateShortcuts and DeleteShortcuts both derive the same subfolder
 * from it through ShortcutFolder and walk the same Shortcuts list, so a deletion finds what was
 * created only if the root is unchanged. DesktopEntry builds each file's text.
 */
#include "installer/common/shortcuts.h"

#include <cstdlib>

#include "installer/common/file_ops.h"
#include "installer/common/install_lists.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"

namespace vrd::installer {
namespace {

constexpr std::string_view kDescription = "ｱﾌﾟﾘｹｰｼｮﾝ";

// A value of a desktop file: backslashes and line ends written as escapes.
std::string EscapeValue(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}

// Compares the file name exactly, case included. Targets that are not programs are opened through
// xdg-open.
bool IsProgram(const std::filesystem::path& target) {
  const std::string name = target.filename().string();
  return name == kInstalledGame || name == kInstalledRemover;
}

}  // namespace

std::filesystem::path ProgramsFolder(const platform::SettingsStore& store) {
  // The stored folder comes first. An XDG_DATA_HOME that is not absolute is ignored, as the XDG
  // base directory rules ask, and HOME is tried next.
  if (auto programs = store.Read(kShellFoldersKey, "Programs"); programs && !programs->empty()) {
    return platform::PathFromCp932(*programs);
  }
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/') {
    return std::filesystem::path(data) / "applications";
  }
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home != nullptr ? home : ".") / ".local/share/applications";
}

std::filesystem::path ShortcutFolder(const std::filesystem::path& programs) {
  return programs / "QOR" / kProductName;
}

// Arguments free of reserved characters pass unchanged. An empty one becomes a pair of quotes,
// since it would otherwise vanish from the command line.
std::string QuoteExecArgument(std::string_view argument) {
  constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
  if (!argument.empty() && argument.find_first_of(kReserved) == std::string_view::npos) {
    return std::string(argument);
  }
  std::string quoted = "\"";
  for (char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

std::string DesktopEntry(std::string_view name, const std::filesystem::path& target) {
  const bool program = IsProgram(target);
  std::string exec = program ? QuoteExecArgument(target.string())
                             : "xdg-open " + QuoteExecArgument(target.string());
  // A literal percent sign would start a field code.
  std::string escaped_exec;
  // Percent signs are doubled after quoting and before EscapeValue, which doubles the backslashes
  // that quoting added: "/g/a$b" is quoted as "/g/a\$b" and stands in the file as "/g/a\\$b".
  for (char c : exec) {
    escaped_exec += c;
    if (c == '%') escaped_exec += '%';
  }
  std::string text = "[Desktop Entry]\nType=Application\n";
  text += "Name=" + EscapeValue(name) + "\n";
  text += "Comment=" + std::string(kDescription) + "\n";
  text += "Exec=" + EscapeValue(escaped_exec) + "\n";
  text += "Path=" + EscapeValue(target.parent_path().string()) + "\n";
  text += std::string("Icon=") + (program ? "applications-games" : "text-x-generic") + "\n";
  text += "Terminal=false\n";
  return text;
}

bool CreateShortcuts(const std::filesystem::path& programs,
                     const std::filesystem::path& install_folder) {
  const std::filesystem::path folder = ShortcutFolder(programs);
  if (!platform::CreateFolders(folder)) return false;
  bool all = true;
  for (const Shortcut& shortcut : Shortcuts()) {
    const std::filesystem::path file(shortcut.file);
    const std::string name = file.stem().string();
    const std::filesystem::path target = install_folder / shortcut.target;
    // The write stands left of && so that it still runs after an earlier one failed; one failure
    // makes the result false but does not stop the rest.
    all = platform::ReplaceFile(folder / file, DesktopEntry(name, target)).ok() && all;
  }
  return all;
}

void DeleteShortcuts(const std::filesystem::path& programs) {
  const std::filesystem::path folder = ShortcutFolder(programs);
  std::error_code ec;
  // With the error code given, a shortcut that is already gone or cannot be deleted does not
  // throw, and the loop goes on.
  for (const Shortcut& shortcut : Shortcuts()) std::filesystem::remove(folder / shortcut.file, ec);
  RemoveFolderIfEmpty(folder);
  // The folder above is tried second, as it can only be empty once the product's own folder is
  // gone.
  RemoveFolderIfEmpty(folder.parent_path());
}

}  // namespace vrd::installer
