// Builds small game folders for engine tests: archives in both index layouts
// and scripts stored the way the engine reads them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/archive/bytes.h"

namespace vrd::testing {

using Bytes = std::vector<std::uint8_t>;
using Entries = std::vector<std::pair<std::string, Bytes>>;

inline Bytes ArchiveBytes(const Entries& entries, bool fixed, int width = 16) {
  const std::size_t header = fixed ? 4 : 8;
  const std::size_t record = static_cast<std::size_t>(width) + 8;
  Bytes out(header + record * entries.size(), 0);
  WriteLe32(out.data(), static_cast<std::uint32_t>(entries.size()));
  if (!fixed) WriteLe32(out.data() + 4, static_cast<std::uint32_t>(width));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::size_t at = header + i * record;
    const auto& [name, data] = entries[i];
    std::copy(name.begin(), name.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
    WriteLe32(out.data() + at + width, static_cast<std::uint32_t>(out.size()));
    WriteLe32(out.data() + at + width + 4, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
  }
  return out;
}

// Lines separated by '\n' in `text` become NUL-terminated lines, negated.
inline Bytes StoredScript(std::string_view text) {
  Bytes out;
  for (char c : text) out.push_back(c == '\n' ? 0 : static_cast<std::uint8_t>(c));
  if (out.empty() || out.back() != 0) out.push_back(0);
  for (auto& b : out) b = static_cast<std::uint8_t>(0u - b);
  return out;
}

inline void WriteFile(const std::filesystem::path& path, const Bytes& data) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

// A fresh folder under the test temporary directory, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() /
            ("vrd-test-" + std::to_string(seed()) + "-" + std::to_string(seed()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// A picture in the engine's compressed format, stored the plainest way: every
// byte a literal of the dictionary stage (a control byte of 0 before each 8).
inline Bytes StoredPicture(int width, int height, const Bytes& bgr) {
  Bytes data;
  for (std::size_t i = 0; i < bgr.size(); i += 8) {
    data.push_back(0);
    for (std::size_t k = i; k < std::min(bgr.size(), i + 8); ++k) data.push_back(bgr[k]);
  }
  Bytes entry(16, 0);
  entry[3] = 3;
  WriteLe32(entry.data() + 4, static_cast<std::uint32_t>(data.size()));
  entry[12] = static_cast<std::uint8_t>(width);
  entry[13] = static_cast<std::uint8_t>(width >> 8);
  entry[14] = static_cast<std::uint8_t>(height);
  entry[15] = static_cast<std::uint8_t>(height >> 8);
  entry.insert(entry.end(), data.begin(), data.end());
  return entry;
}

// Writes "mg_data.vrd" holding the given scripts (name, UTF-8 text lines).
inline void WriteScenario(const std::filesystem::path& folder,
                          const std::vector<std::pair<std::string, std::string>>& scripts,
                          const char* archive = "mg_data.vrd") {
  Entries entries;
  for (const auto& [name, text] : scripts) entries.emplace_back(name, StoredScript(text));
  WriteFile(folder / archive, ArchiveBytes(entries, true));
}

}  // namespace vrd::testing
