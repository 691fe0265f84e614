#include "platform/settings_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/file_io.h"
#include "platform/problem_log.h"
#include "platform/text_codec.h"

namespace vrd::platform {
namespace {

// Offsets into the text are kept in 32 bits; a settings file is never near
// this size, and a larger one is not read.
constexpr std::uint64_t kMaxSettingsFileBytes = 64ull * 1024 * 1024;

// The first line of a file the store creates, for a player who opens it.
constexpr std::string_view kNewFileComment =
    "; vrd settings: one [key] per group, name=value per line (UTF-8).\n";

unsigned char UpperAscii(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

std::string UpperCopy(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(UpperAscii(static_cast<unsigned char>(c)));
  return out;
}

// FNV-1a over the upper-cased name, its bits then mixed so that the low ones
// a table's slot is taken from differ for names that differ only at the end.
std::uint32_t NameHash(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (const char c : name) {
    hash ^= UpperAscii(static_cast<unsigned char>(c));
    hash *= 16777619u;
  }
  hash ^= hash >> 16;
  hash *= 0x85EBCA6Bu;
  hash ^= hash >> 13;
  return hash;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(static_cast<unsigned char>(a[i])) !=
        UpperAscii(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Text in the file is UTF-8; a quoted value may also carry \xHH escapes for
// CP932 bytes that have no Unicode form, which pass through unchanged.
std::string DecodeValueText(std::string_view raw) {
  raw = Trim(raw);
  if (raw.size() < 2 || raw.front() != '"' || raw.back() != '"') {
    return Utf8ToCp932Lossy(raw);
  }
  raw = raw.substr(1, raw.size() - 2);
  std::string out;
  std::string pending_text;
  auto flush = [&] {
    out += Utf8ToCp932Lossy(pending_text);
    pending_text.clear();
  };
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c != '\\' || i + 1 >= raw.size()) {
      pending_text += c;
      continue;
    }
    const char e = raw[++i];
    switch (e) {
      case 'n':
        pending_text += '\n';
        break;
      case 'r':
        pending_text += '\r';
        break;
      case 't':
        pending_text += '\t';
        break;
      case 'x':
        if (i + 2 < raw.size() && HexDigit(raw[i + 1]) >= 0 && HexDigit(raw[i + 2]) >= 0) {
          flush();
          out += static_cast<char>(HexDigit(raw[i + 1]) * 16 + HexDigit(raw[i + 2]));
          i += 2;
        } else {
          pending_text += e;
        }
        break;
      default:
        pending_text += e;
        break;
    }
  }
  flush();
  return out;
}

void AppendByteEscape(std::string& out, unsigned char byte) {
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\x%02X", byte);
  out += escape;
}

// Plain text when the value reads back unchanged that way; otherwise a quoted
// form with escapes.
std::string EncodeValueText(std::string_view cp932) {
  std::string plain;
  std::string quoted;
  bool needs_quotes =
      !cp932.empty() && (cp932.front() == ' ' || cp932.front() == '\t' || cp932.front() == '"' ||
                         cp932.back() == ' ' || cp932.back() == '\t');
  std::size_t i = 0;
  while (i < cp932.size()) {
    const unsigned char lead = cp932[i];
    const std::size_t length = std::min<std::size_t>(Cp932CharLength(lead), cp932.size() - i);
    const std::string_view ch = cp932.substr(i, length);
    i += length;
    if (lead == '\n' || lead == '\r' || lead == '\t') {
      needs_quotes = true;
      quoted += lead == '\n' ? "\\n" : lead == '\r' ? "\\r" : "\\t";
    } else if (lead < 0x20 || lead == 0x7F) {
      needs_quotes = true;
      AppendByteEscape(quoted, lead);
    } else if (lead == '\\' || lead == '"') {
      plain += static_cast<char>(lead);
      quoted += '\\';
      quoted += static_cast<char>(lead);
    } else if (auto utf8 = Cp932ToUtf8(ch); utf8 && Utf8ToCp932(*utf8) == ch) {
      plain += *utf8;
      quoted += *utf8;
    } else {
      // No Unicode form, or one shared with another CP932 character (the code
      // page holds some characters twice): only the bytes read back the same.
      needs_quotes = true;
      for (unsigned char b : ch) AppendByteEscape(quoted, b);
    }
  }
  return needs_quotes ? "\"" + quoted + "\"" : plain;
}

// Holds an exclusive advisory lock on "<file>.lock" for a read-modify-write.
class FileLock {
 public:
  explicit FileLock(const std::filesystem::path& file) {
    const std::string lock_path = file.string() + ".lock";
    fd_ = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ >= 0) {
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
  }
  ~FileLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool ok() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace

std::string DecodeSettingValue(std::string_view text) {
  return DecodeValueText(text);
}

std::string EncodeSettingValue(std::string_view cp932) {
  return EncodeValueText(cp932);
}

// A group's header is "[key]", a value "name=value"; blank lines, comments
// (";" or "#") and anything else are left to the text alone. Blanks around
// each part, and a '\r' ending the line, are not part of it.
SettingsDocument::Parts SettingsDocument::ParseLine(std::string_view text, std::size_t begin) {
  using Kind = Parts::Kind;
  Parts parts;
  std::size_t end = text.find('\n', begin);
  if (end == std::string_view::npos) end = text.size();
  parts.end = end;
  std::size_t first = begin;
  std::size_t last = end;  // past the last byte that is not blank
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && (IsBlank(text[last - 1]) || text[last - 1] == '\r')) --last;
  if (first == last || text[first] == ';' || text[first] == '#') return parts;
  if (text[first] == '[' && text[last - 1] == ']') {
    parts.kind = Kind::Header;
    parts.name_begin = first + 1;
    parts.name_end = last - 1;
    return parts;
  }
  const std::size_t equals = text.substr(0, last).find('=', first);
  if (equals == std::string_view::npos) return parts;
  std::size_t name_end = equals;
  while (name_end > first && IsBlank(text[name_end - 1])) --name_end;
  if (name_end == first) return parts;
  std::size_t value_begin = equals + 1;
  while (value_begin < last && IsBlank(text[value_begin])) ++value_begin;
  parts.kind = Kind::Value;
  parts.name_begin = first;
  parts.name_end = name_end;
  parts.value_begin = value_begin;
  parts.value_end = std::max(value_begin, last);
  return parts;
}

std::size_t SettingsDocument::LineEnd(std::size_t begin) const {
  const std::size_t end = text_.find('\n', begin);
  return end == std::string::npos ? text_.size() : end;
}

std::size_t SettingsDocument::NextLine(std::size_t begin) const {
  const std::size_t end = LineEnd(begin);
  return end < text_.size() ? end + 1 : end;
}

std::string_view SettingsDocument::BreakOf(std::size_t begin) const {
  const std::size_t end = LineEnd(begin);
  if (end >= text_.size()) return "";
  return end > begin && text_[end - 1] == '\r' ? "\r\n" : "\n";
}

std::string_view SettingsDocument::Slice(std::size_t begin, std::size_t end) const {
  return std::string_view(text_).substr(begin, end - begin);
}

SettingsDocument::SettingsDocument(std::string text) : text_(std::move(text)) {
  Index();
}

// Finds the headers: only a line whose first byte that is not blank is '['
// can be one, so the search runs from bracket to bracket and passes over the
// rest of each line it looks at.
void SettingsDocument::Index() {
  headers_.clear();
  groups_.clear();
  group_index_.clear();
  const std::string_view text = text_;
  std::size_t from = 0;  // the start of a line
  while (from < text.size()) {
    const std::size_t bracket = text.find('[', from);
    if (bracket == std::string_view::npos) break;
    std::size_t begin = bracket;
    while (begin > from && text[begin - 1] != '\n') --begin;
    const Parts parts = ParseLine(text, begin);
    if (parts.kind == Parts::Kind::Header) {
      const auto [found, added] = group_index_.try_emplace(
          UpperCopy(text.substr(parts.name_begin, parts.name_end - parts.name_begin)),
          static_cast<int>(groups_.size()));
      if (added) groups_.emplace_back();
      groups_[static_cast<std::size_t>(found->second)].last_header =
          static_cast<std::int64_t>(begin);
      headers_.push_back(Header{static_cast<std::uint32_t>(begin), found->second});
    }
    from = parts.end < text.size() ? parts.end + 1 : parts.end;
  }
}

template <typename Visit>
void SettingsDocument::ForEachSection(int group, Visit&& visit) const {
  for (std::size_t i = 0; i < headers_.size(); ++i) {
    if (headers_[i].group != group) continue;
    visit(NextLine(headers_[i].begin),
          i + 1 < headers_.size() ? headers_[i + 1].begin : text_.size());
  }
}

template <typename Visit>
void SettingsDocument::ForEachValue(int group, Visit&& visit) const {
  ForEachSection(group, [&](std::size_t section_begin, std::size_t section_end) {
    for (std::size_t begin = section_begin; begin < section_end;) {
      const Parts parts = ParseLine(text_, begin);
      if (parts.kind == Parts::Kind::Value) visit(begin, parts);
      begin = parts.end < text_.size() ? parts.end + 1 : parts.end;
    }
  });
}

const SettingsDocument::Group& SettingsDocument::Tabled(int group) const {
  const Group& g = groups_[static_cast<std::size_t>(group)];
  if (g.tabled) return g;
  g.tabled = true;
  // Each value has a line of its own: the group's lines bound its values, so
  // the table, at most two thirds full, is sized before it is filled.
  std::size_t lines = 0;
  ForEachSection(group, [&](std::size_t begin, std::size_t end) {
    lines += static_cast<std::size_t>(std::count(text_.begin() + static_cast<std::ptrdiff_t>(begin),
                                                 text_.begin() + static_cast<std::ptrdiff_t>(end),
                                                 '\n')) +
             1;
  });
  std::size_t slots = kFirstSlots;
  while (2 * slots < 3 * lines) slots *= 2;
  g.table.assign(slots, Entry{0, kNone});
  ForEachValue(group, [&](std::size_t begin, const Parts& parts) {
    std::size_t at = NameHash(Slice(parts.name_begin, parts.name_end));
    const auto hash = static_cast<std::uint32_t>(at);
    while (g.table[at & (slots - 1)].begin != kNone) ++at;
    g.table[at & (slots - 1)] = Entry{hash, static_cast<std::uint32_t>(begin)};
    g.last_value = static_cast<std::int64_t>(begin);
  });
  return g;
}

int SettingsDocument::FindGroup(std::string_view key) const {
  const auto found = group_index_.find(UpperCopy(key));
  return found == group_index_.end() ? -1 : found->second;
}

std::int64_t SettingsDocument::FindValue(int group, std::string_view name) const {
  if (group < 0) return -1;
  const Group& g = Tabled(group);
  const std::uint32_t hash = NameHash(name);
  // Of a name given twice the later one counts.
  std::int64_t found = -1;
  const std::size_t mask = g.table.size() - 1;
  for (std::size_t at = hash & mask; g.table[at].begin != kNone; at = (at + 1) & mask) {
    const Entry& entry = g.table[at];
    if (entry.hash != hash || static_cast<std::int64_t>(entry.begin) < found) {
      continue;
    }
    const Parts parts = ParseLine(text_, entry.begin);
    if (EqualsNoCase(Slice(parts.name_begin, parts.name_end), name)) found = entry.begin;
  }
  return found;
}

std::optional<std::string> SettingsDocument::Read(std::string_view key,
                                                  std::string_view name) const {
  const std::int64_t line = FindValue(FindGroup(key), name);
  if (line < 0) return std::nullopt;
  const Parts parts = ParseLine(text_, static_cast<std::size_t>(line));
  return DecodeValueText(Slice(parts.value_begin, parts.value_end));
}

bool SettingsDocument::HasKey(std::string_view key) const {
  return FindGroup(key) >= 0;
}

bool SettingsDocument::Apply(std::vector<Edit> edits) {
  if (edits.empty()) return false;
  std::stable_sort(edits.begin(), edits.end(),
                   [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
  std::string out;
  std::size_t copied = 0;
  for (const Edit& edit : edits) {
    out.append(text_, copied, edit.begin - copied);
    out += edit.text;
    copied = edit.end;
  }
  out.append(text_, copied);
  text_ = std::move(out);
  Index();
  return true;
}

bool SettingsDocument::Write(std::string_view key, const SettingValues& values) {
  // A name given twice takes its later value, in the place of its first.
  SettingValues wanted;
  for (const auto& given : values) {
    auto same = std::find_if(wanted.begin(), wanted.end(),
                             [&](const auto& w) { return EqualsNoCase(w.first, given.first); });
    if (same != wanted.end()) {
      same->second = given.second;
    } else {
      wanted.push_back(given);
    }
  }
  const int group = FindGroup(key);
  std::vector<Edit> edits;
  std::vector<std::string> added;
  for (const auto& [name, value] : wanted) {
    const std::int64_t found = FindValue(group, name);
    if (found < 0) {
      added.push_back(name + "=" + EncodeValueText(value));
      continue;
    }
    const Parts parts = ParseLine(text_, static_cast<std::size_t>(found));
    if (DecodeValueText(Slice(parts.value_begin, parts.value_end)) != value) {
      edits.push_back(Edit{parts.value_begin, parts.value_end, EncodeValueText(value)});
    }
  }
  if (!added.empty() && group >= 0) {
    // After the group's last value, or its header, with that line's kind of break.
    const Group& g = Tabled(group);
    const auto after = static_cast<std::size_t>(g.last_value >= 0 ? g.last_value : g.last_header);
    const std::string_view own_break = BreakOf(after);
    const std::string_view line_break = own_break.empty() ? "\n" : own_break;
    std::string text(own_break.empty() ? line_break : "");
    for (const std::string& line : added) {
      text += line;
      text += line_break;
    }
    edits.push_back(Edit{NextLine(after), NextLine(after), std::move(text)});
  } else if (!added.empty()) {
    std::string text;
    if (text_.empty()) {
      text = kNewFileComment;
    } else if (text_.back() != '\n') {
      text = "\n";
    }
    text += "\n[" + std::string(key) + "]\n";
    for (const std::string& line : added) text += line + "\n";
    edits.push_back(Edit{text_.size(), text_.size(), std::move(text)});
  }
  return Apply(std::move(edits));
}

bool SettingsDocument::DeleteValue(std::string_view key, std::string_view name) {
  std::vector<Edit> edits;
  // Every line of the name goes, or an earlier one would come back.
  ForEachValue(FindGroup(key), [&](std::size_t begin, const Parts& parts) {
    if (EqualsNoCase(Slice(parts.name_begin, parts.name_end), name)) {
      edits.push_back(Edit{begin, NextLine(begin), {}});
    }
  });
  return Apply(std::move(edits));
}

bool SettingsDocument::DeleteKey(std::string_view key) {
  const int group = FindGroup(key);
  if (group < 0) return false;
  std::vector<Edit> edits;
  // Each header of the group with everything up to the next header.
  std::int64_t open = -1;  // where the group's block being passed began
  for (const Header& header : headers_) {
    if (open >= 0) edits.push_back(Edit{static_cast<std::size_t>(open), header.begin, {}});
    open = header.group == group ? static_cast<std::int64_t>(header.begin) : -1;
  }
  if (open >= 0) edits.push_back(Edit{static_cast<std::size_t>(open), text_.size(), {}});
  return Apply(std::move(edits));
}

std::optional<int> ParseSettingInteger(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  bool negative = false;
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  long long magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > 2147483648LL) return std::nullopt;
  }
  const long long value = negative ? -magnitude : magnitude;
  if (value > 2147483647LL) return std::nullopt;
  return static_cast<int>(value);
}

std::filesystem::path SettingsStore::DefaultPath() {
  std::filesystem::path base;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    base = std::filesystem::path(home) / ".config";
  } else {
    base = ".";
  }
  return base / "vrd" / "settings.ini";
}

struct SettingsStore::Loaded {
  SettingsDocument document;
  FileIdentity identity;
  SettingsProblem problem = SettingsProblem::None;
  std::string reason;  // why, when there is a problem
};

SettingsStore::FileIdentity SettingsStore::Identify(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return FileIdentity{false, errno};
  return FileIdentity{true,
                      0,
                      static_cast<std::uint64_t>(info.st_dev),
                      static_cast<std::uint64_t>(info.st_ino),
                      static_cast<std::int64_t>(info.st_size),
                      info.st_mtim.tv_sec * 1'000'000'000LL + info.st_mtim.tv_nsec,
                      info.st_ctim.tv_sec * 1'000'000'000LL + info.st_ctim.tv_nsec};
}

// Only a file that does not exist is missing; every other failure keeps the
// file from being written.
SettingsStore::Loaded SettingsStore::Load(const std::filesystem::path& file) {
  Loaded loaded;
  loaded.identity = Identify(file);
  if (!loaded.identity.exists) {
    if (loaded.identity.error != ENOENT) {
      loaded.problem = SettingsProblem::Unreadable;
      loaded.reason = std::strerror(loaded.identity.error);
    }
    return loaded;
  }
  struct stat info {};
  if (::stat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    loaded.problem = SettingsProblem::NotAFile;
    loaded.reason = S_ISDIR(info.st_mode) ? "a folder is in its place" : "it is not a file";
    return loaded;
  }
  if (static_cast<std::uint64_t>(loaded.identity.size) > kMaxSettingsFileBytes) {
    loaded.problem = SettingsProblem::Unreadable;
    loaded.reason = "it is larger than any settings file";
    return loaded;
  }
  FileStatus status;
  auto text = ReadTextFile(file, &status);
  if (!text) {
    if (status.error == ENOENT) return Loaded{};  // removed meanwhile: missing after all
    loaded.problem = SettingsProblem::Unreadable;
    loaded.reason = std::strerror(status.error);
    return loaded;
  }
  loaded.document = SettingsDocument(std::move(*text));
  // Permission bits without any write bit make the file read-only even for a
  // user (root) whom they do not hold back: the player meant it.
  constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
  if (::access(file.c_str(), W_OK) != 0 || (info.st_mode & kAnyWrite) == 0) {
    loaded.problem = SettingsProblem::ReadOnly;
  }
  return loaded;
}

void SettingsStore::Tell(SettingsProblem problem, const std::string& reason) const {
  const std::string path = file_.string();
  std::string message;
  const char* key = "";
  switch (problem) {
    case SettingsProblem::None:
      return;
    case SettingsProblem::Unreadable:
    case SettingsProblem::NotAFile:
      key = "settings:unreadable";
      message = "the settings file " + path + " cannot be read (" + reason +
                "): running on the default settings, which will not be saved";
      break;
    case SettingsProblem::ReadOnly:
      key = "settings:read-only";
      message = "the settings file " + path + " is read-only: changed settings will not be saved";
      break;
    case SettingsProblem::NotSaved:
      key = "settings:not-saved";
      message = "the settings cannot be saved to " + path + " (" + reason + ")";
      break;
  }
  const ProblemOutput output =
      listener_tells_standard_error_ ? ProblemOutput::LogOnly : ProblemOutput::StandardErrorAndLog;
  if (ReportProblemOnce(key, message, output) && listener_) listener_(problem, message);
}

void SettingsStore::Adopt(Loaded loaded) const {
  document_ = std::move(loaded.document);
  identity_ = loaded.identity;
  read_ = true;
  read_problem_ = loaded.problem;
  Tell(loaded.problem, loaded.reason);
}

void SettingsStore::Refresh() const {
  if (read_ && Identify(file_) == identity_) return;
  Adopt(Load(file_));
}

bool SettingsStore::CanWrite() const {
  Refresh();
  return read_problem_ == SettingsProblem::None;
}

// Reads the file afresh under the lock (another program may have written it
// since), changes it and replaces it; nothing is written unless the change
// changes something.
template <typename Change>
bool SettingsStore::Modify(Change&& change) {
  const std::filesystem::path folder = file_.parent_path();
  if (!folder.empty() && !CreateFolders(folder)) {
    Tell(SettingsProblem::NotSaved,
         std::string("cannot create the folder: ") + std::strerror(errno));
    return false;
  }
  const FileLock lock(file_);
  if (!lock.ok()) {
    Tell(SettingsProblem::NotSaved, std::string("cannot lock: ") + std::strerror(errno));
    return false;
  }
  Adopt(Load(file_));
  if (read_problem_ != SettingsProblem::None) return false;
  if (!change(document_)) return true;
  // Temporary files of writes that were killed are left from before this lock.
  RemoveStaleTemporaryFiles(file_);
  // The settings are the player's own: a new file is readable by its owner only.
  const FileStatus status = ReplaceFile(file_, document_.text(), NewFileAccess::OwnerOnly);
  // A failed sync of the folder still leaves the new contents in place.
  if (!status.ok() && status.failed != FileStep::SyncFolder) {
    read_ = false;  // the next read takes what the file holds
    Tell(SettingsProblem::NotSaved, status.Message());
    return false;
  }
  identity_ = Identify(file_);
  return true;
}

std::optional<std::string> SettingsStore::Read(std::string_view key, std::string_view name) const {
  Refresh();
  return document_.Read(key, name);
}

std::string SettingsStore::ReadString(std::string_view key, std::string_view name,
                                      std::string_view fallback) const {
  auto value = Read(key, name);
  return value ? *value : std::string(fallback);
}

int SettingsStore::ReadInteger(std::string_view key, std::string_view name, int fallback) const {
  auto value = Read(key, name);
  if (!value) return fallback;
  return ParseSettingInteger(*value).value_or(fallback);
}

bool SettingsStore::Write(std::string_view key, std::string_view name, std::string_view value) {
  return WriteMany(key, {{std::string(name), std::string(value)}});
}

bool SettingsStore::WriteInteger(std::string_view key, std::string_view name, int value) {
  return Write(key, name, std::to_string(value));
}

bool SettingsStore::WriteMany(std::string_view key, const SettingValues& values) {
  if (!CanWrite()) return false;
  const bool held = std::all_of(values.begin(), values.end(), [&](const auto& value) {
    return document_.Read(key, value.first) == value.second;
  });
  if (held) return true;
  return Modify([&](SettingsDocument& document) { return document.Write(key, values); });
}

bool SettingsStore::DeleteValue(std::string_view key, std::string_view name) {
  if (!CanWrite()) return false;
  if (!document_.Read(key, name)) return true;
  return Modify([&](SettingsDocument& document) { return document.DeleteValue(key, name); });
}

bool SettingsStore::DeleteKey(std::string_view key) {
  if (!CanWrite()) return false;
  if (!document_.HasKey(key)) return true;
  return Modify([&](SettingsDocument& document) { return document.DeleteKey(key); });
}

}  // namespace vrd::platform
