// Per-user settings in place of a registry: named string values grouped under
// key paths such as "Software\QOR\MIRUNE", kept in one human-readable file.
//
// The file is UTF-8; values are handed to callers in CP932. Key paths and value
// names compare without regard to ASCII case. The file is read once and reads
// are served from memory (it is read again only when another program replaced
// it). Every write re-reads the file under an advisory lock, changes only the
// lines of the values it writes, and replaces the file atomically (temporary
// file, fsync, rename), so two programs writing at once lose nothing, a crash
// never leaves a torn file, and whatever else the player keeps in the file
// (comments, other groups, names the engine does not know) stays as it was.
//
// The file is the player's: only a file that does not exist counts as
// missing. One that cannot be read, is read-only or is not a file at all is
// never written; the program runs on the defaults (or on what it could read)
// and says so once, as it does when a write fails.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vrd::platform {

inline constexpr std::string_view kGameKey = "Software\\QOR\\MIRUNE";
inline constexpr std::string_view kLauncherKey = "Software\\Veradune\\SU_LAUNCHER";

using SettingValues = std::vector<std::pair<std::string, std::string>>;

// The text of a settings file and the values it holds. A changed value is
// written into its own line and a new one after the last value of its group;
// every other byte of the text stays where it was.
class SettingsDocument {
 public:
  SettingsDocument() = default;
  // `text` is at most 4 GiB (offsets into it are 32 bits).
  explicit SettingsDocument(std::string text);

  const std::string& text() const { return text_; }

  // The value (CP932) of `name` in the group `key`; of a name given twice,
  // the later one.
  std::optional<std::string> Read(std::string_view key, std::string_view name) const;
  bool HasKey(std::string_view key) const;

  // Each returns whether the text changed.
  bool Write(std::string_view key, const SettingValues& values);
  bool DeleteValue(std::string_view key, std::string_view name);
  bool DeleteKey(std::string_view key);

 private:
  // What one line of the text is, and where its parts lie.
  struct Parts {
    enum class Kind { Other, Header, Value };
    Kind kind = Kind::Other;
    std::size_t end = 0;  // the '\n' ending the line, or the end of the text
    // Of a header, the key between the brackets; of a value, its name.
    std::size_t name_begin = 0;
    std::size_t name_end = 0;
    std::size_t value_begin = 0;
    std::size_t value_end = 0;
  };
  // Lines are kept by where they start in text_ (at most 4 GiB), and their
  // parts found again from there when they are wanted: the index of a large
  // file is its headers alone.
  struct Header {
    std::uint32_t begin;
    std::int32_t group;
  };
  struct Entry {
    std::uint32_t hash;   // of the name, upper-cased
    std::uint32_t begin;  // of the value's line; kNone: an empty slot
  };
  struct Group {
    std::int64_t last_header = -1;
    // Made when the group is first looked into (Tabled): a program reads a
    // few groups of a file that may hold thousands.
    mutable bool tabled = false;
    mutable std::vector<Entry> table;  // the group's values by the hash of their names
    mutable std::int64_t last_value = -1;
  };
  struct Edit {
    std::size_t begin;
    std::size_t end;
    std::string text;
  };

  static Parts ParseLine(std::string_view text, std::size_t begin);
  // The '\n' ending the line that starts at `begin`, or the end of the text.
  std::size_t LineEnd(std::size_t begin) const;
  // Where the line after the one starting at `begin` starts.
  std::size_t NextLine(std::size_t begin) const;
  // The line break the line ends with: "\r\n", "\n", or none at the end of the text.
  std::string_view BreakOf(std::size_t begin) const;
  std::string_view Slice(std::size_t begin, std::size_t end) const;
  void Index();
  // Calls visit(begin, end) for the lines under each header of the group, in text order.
  template <typename Visit>
  void ForEachSection(int group, Visit&& visit) const;
  // Calls visit(begin, parts) for each value line of the group, in text order.
  template <typename Visit>
  void ForEachValue(int group, Visit&& visit) const;
  const Group& Tabled(int group) const;
  int FindGroup(std::string_view key) const;
  // Where the line of the value `name` in `group` starts, -1 when it has none.
  std::int64_t FindValue(int group, std::string_view name) const;
  bool Apply(std::vector<Edit> edits);

  std::string text_;
  std::vector<Header> headers_;  // in text order
  std::vector<Group> groups_;
  std::unordered_map<std::string, int> group_index_;  // upper-cased key to groups_
  static constexpr std::uint32_t kNone = UINT32_MAX;
  static constexpr std::size_t kFirstSlots = 16;
};

// What kept the settings file from being used as it should.
enum class SettingsProblem {
  None,
  Unreadable,  // it exists but cannot be read: the defaults are used
  NotAFile,    // a folder or something else that is not a file is in its place
  ReadOnly,    // read, but changes cannot be kept
  NotSaved,    // a write failed (a full disk, no permission for the folder)
};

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

  // True when the file holds the values afterwards. Writing what the file
  // already holds does not touch it.
  bool Write(std::string_view key, std::string_view name, std::string_view value);
  bool WriteInteger(std::string_view key, std::string_view name, int value);
  // Several values in one replacement of the file.
  bool WriteMany(std::string_view key, const SettingValues& values);
  bool DeleteValue(std::string_view key, std::string_view name);
  bool DeleteKey(std::string_view key);

  // Each kind of problem is told once in the run: on standard error and in the
  // problem log, and then to the listener (the engine shows it in its window)
  // with that same text. The listener is called from the read or write that
  // met the problem. A listener whose telling reaches standard error itself
  // (`tells_standard_error`) keeps the store from writing it there a second time.
  using ProblemListener = std::function<void(SettingsProblem, std::string_view message)>;
  void SetProblemListener(ProblemListener listener, bool tells_standard_error = false) {
    listener_ = std::move(listener);
    listener_tells_standard_error_ = listener_ && tells_standard_error;
  }

 private:
  // What identifies the file's contents on disk without reading them.
  struct FileIdentity {
    bool exists = false;
    int error = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified_ns = 0;
    std::int64_t changed_ns = 0;
    bool operator==(const FileIdentity&) const = default;
  };
  struct Loaded;

  static FileIdentity Identify(const std::filesystem::path& file);
  static Loaded Load(const std::filesystem::path& file);
  // Reads the file again when it is not the one read last.
  void Refresh() const;
  void Adopt(Loaded loaded) const;
  void Tell(SettingsProblem problem, const std::string& message) const;
  bool CanWrite() const;
  template <typename Change>
  bool Modify(Change&& change);

  std::filesystem::path file_;
  // What was read, served to every read until the file changes on disk.
  mutable SettingsDocument document_;
  mutable FileIdentity identity_;
  mutable bool read_ = false;
  mutable SettingsProblem read_problem_ = SettingsProblem::None;
  ProblemListener listener_;
  bool listener_tells_standard_error_ = false;
};

// Parses decimal text the way settings are read: optional blanks, an optional
// sign, digits, optional trailing blanks; nothing else, and within 32 bits.
std::optional<int> ParseSettingInteger(std::string_view text);

// One value as the file holds it (UTF-8, in quotes with escapes when plain
// text would not read back the same) and as callers see it (CP932).
std::string DecodeSettingValue(std::string_view text);
std::string EncodeSettingValue(std::string_view cp932);

}  // namespace vrd::platform
