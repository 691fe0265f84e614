#include "platform/settings_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/file_io.h"
#include "platform/text_codec.h"
#include "platform/text_lines.h"

namespace vrd::platform {
namespace {

struct Value {
  std::string name;
  std::string data;  // CP932
};

struct Section {
  std::string key;
  std::vector<Value> values;
};

using Document = std::vector<Section>;

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = a[i];
    unsigned char y = b[i];
    if (x >= 'a' && x <= 'z') x -= 32;
    if (y >= 'a' && y <= 'z') y -= 32;
    if (x != y) return false;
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
std::string DecodeValue(std::string_view raw) {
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
std::string EncodeValue(std::string_view cp932) {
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
    } else if (auto utf8 = Cp932ToUtf8(ch)) {
      plain += *utf8;
      quoted += *utf8;
    } else {
      needs_quotes = true;
      for (unsigned char b : ch) AppendByteEscape(quoted, b);
    }
  }
  return needs_quotes ? "\"" + quoted + "\"" : plain;
}

Document Parse(const std::string& text) {
  Document doc;
  Section* current = nullptr;
  for (const std::string_view line : SplitLines(text)) {
    std::string_view view = Trim(line);
    if (view.empty() || view.front() == ';' || view.front() == '#') continue;
    if (view.front() == '[' && view.back() == ']') {
      const std::string key(view.substr(1, view.size() - 2));
      current = nullptr;
      for (auto& section : doc) {
        if (EqualsNoCase(section.key, key)) current = &section;
      }
      if (current == nullptr) {
        doc.push_back(Section{key, {}});
        current = &doc.back();
      }
      continue;
    }
    const auto equals = view.find('=');
    if (current == nullptr || equals == std::string_view::npos) continue;
    const std::string name(Trim(view.substr(0, equals)));
    if (name.empty()) continue;
    std::string data = DecodeValue(view.substr(equals + 1));
    Value* existing = nullptr;
    for (auto& value : current->values) {
      if (EqualsNoCase(value.name, name)) {
        existing = &value;
        break;
      }
    }
    if (existing != nullptr) {
      existing->data = std::move(data);
    } else {
      current->values.push_back(Value{name, std::move(data)});
    }
  }
  return doc;
}

std::string Serialise(const Document& doc) {
  std::string out = "; vrd settings: one [key] per group, name=value per line (UTF-8).\n";
  for (const auto& section : doc) {
    out += "\n[" + section.key + "]\n";
    for (const auto& value : section.values) {
      out += value.name + "=" + EncodeValue(value.data) + "\n";
    }
  }
  return out;
}

Document Load(const std::filesystem::path& path) {
  auto text = ReadTextFile(path);
  return text ? Parse(*text) : Document{};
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

template <typename Change>
bool Modify(const std::filesystem::path& path, Change&& change) {
  if (!path.parent_path().empty() && !CreateFolders(path.parent_path())) return false;
  FileLock lock(path);
  if (!lock.ok()) return false;
  Document doc = Load(path);
  if (!change(doc)) return true;  // nothing to change
  // The settings are the player's own: a new file is readable by its owner only.
  return ReplaceFile(path, Serialise(doc), NewFileAccess::OwnerOnly).ok();
}

Section& FindOrAddSection(Document& doc, std::string_view key) {
  for (auto& section : doc) {
    if (EqualsNoCase(section.key, key)) return section;
  }
  doc.push_back(Section{std::string(key), {}});
  return doc.back();
}

void SetValue(Section& section, std::string_view name, std::string_view data) {
  for (auto& value : section.values) {
    if (EqualsNoCase(value.name, name)) {
      value.data = std::string(data);
      return;
    }
  }
  section.values.push_back(Value{std::string(name), std::string(data)});
}

}  // namespace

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

std::optional<std::string> SettingsStore::Read(std::string_view key, std::string_view name) const {
  const Document doc = Load(file_);
  for (const auto& section : doc) {
    if (!EqualsNoCase(section.key, key)) continue;
    for (const auto& value : section.values) {
      if (EqualsNoCase(value.name, name)) return value.data;
    }
  }
  return std::nullopt;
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
  return Modify(file_, [&](Document& doc) {
    SetValue(FindOrAddSection(doc, key), name, value);
    return true;
  });
}

bool SettingsStore::WriteInteger(std::string_view key, std::string_view name, int value) {
  return Write(key, name, std::to_string(value));
}

bool SettingsStore::WriteMany(std::string_view key,
                              const std::vector<std::pair<std::string, std::string>>& values) {
  return Modify(file_, [&](Document& doc) {
    Section& section = FindOrAddSection(doc, key);
    for (const auto& [name, data] : values) SetValue(section, name, data);
    return true;
  });
}

bool SettingsStore::DeleteValue(std::string_view key, std::string_view name) {
  return Modify(file_, [&](Document& doc) {
    for (auto& section : doc) {
      if (!EqualsNoCase(section.key, key)) continue;
      for (auto it = section.values.begin(); it != section.values.end(); ++it) {
        if (EqualsNoCase(it->name, name)) {
          section.values.erase(it);
          return true;
        }
      }
    }
    return false;
  });
}

bool SettingsStore::DeleteKey(std::string_view key) {
  return Modify(file_, [&](Document& doc) {
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      if (EqualsNoCase(it->key, key)) {
        doc.erase(it);
        return true;
      }
    }
    return false;
  });
}

}  // namespace vrd::platform
