/*
 * Parses the text of a mount table into entries and answers questions about them by comparing
 * paths as text, without touching the file system. ReadMountTable picks the file and hands its
 * text to ParseMountTable; the resulting table feeds InstallDrives and DiscSearchOrder, and
 * DriveOf works on the list InstallDrives returns. No state is kept between calls, so a table is a
 * snapshot of the moment it was read.
 */
#include "installer/common/mounts.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace vrd::installer {
namespace {

// Three octal digits after a backslash become one byte: "\040" gives 0*64 + 4*8 + 0 = 32, a blank.
// A backslash without three such digits behind it is kept as it stands.
std::string Unescape(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      const std::string_view digits = field.substr(i + 1, 3);
      if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; })) {
        out +=
            static_cast<char>((digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0'));
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

// Compares whole path components: "/home" holds "/home/user" but not "/homework", because the
// character after the prefix must be a slash. Symbolic links are not followed.
bool Contains(const std::filesystem::path& folder, const std::filesystem::path& path) {
  const std::string f = folder.lexically_normal().string();
  const std::string p = path.lexically_normal().string();
  if (f == "/") return !p.empty() && p.front() == '/';
  return p == f || (p.size() > f.size() && p.compare(0, f.size(), f) == 0 &&
                    (p[f.size()] == '/' || f.back() == '/'));
}

}  // namespace

std::vector<MountEntry> ParseMountTable(std::string_view text) {
  std::vector<MountEntry> table;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (fields.size() < 3) {
      at = line.find_first_not_of(" \t", at);
      if (at == std::string_view::npos) break;
      // The last field of a line has no blank after it; the search then gives npos, which min cuts
      // to the line's length.
      const std::size_t stop = std::min(line.find_first_of(" \t", at), line.size());
      fields.push_back(line.substr(at, stop - at));
      at = stop;
    }
    if (fields.size() < 3 || fields[0].front() == '#') continue;
    // Unescaped only after splitting, or the blank in "/mnt/My\040Disc" would break the mount
    // point in two.
    table.push_back({Unescape(fields[0]), Unescape(fields[1]), std::string(fields[2])});
  }
  return table;
}

std::vector<MountEntry> ReadMountTable() {
  const char* override_table = std::getenv("VRD_MOUNTS");
  const std::filesystem::path file =
      override_table != nullptr && override_table[0] != '\0' ? override_table : "/proc/self/mounts";
  // Read as a stream: files under /proc report no size to read by.
  std::ifstream in(file);
  // A file that cannot be opened yields empty text and so an empty table, not an error.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ParseMountTable(text);
}

bool IsOptical(const MountEntry& entry) {
  return entry.type == "iso9660" || entry.type == "udf" || entry.device.starts_with("/dev/sr");
}

std::vector<Drive> InstallDrives(const std::vector<MountEntry>& table,
                                 const std::filesystem::path& home) {
  std::vector<Drive> drives;
  auto add = [&](const MountEntry& entry) {
    for (const Drive& drive : drives) {
      if (drive.mount_point == entry.mount_point) return;
    }
    drives.push_back({entry.mount_point, entry.mount_point,
                      entry.mount_point.string() + " (" + entry.device + ", " + entry.type + ")"});
  };
  for (const MountEntry& entry : table) {
    if (!IsOptical(entry) && entry.device.starts_with("/")) add(entry);
  }
  // The home folder's file system, whatever its device (an overlay in a container).
  const MountEntry* home_mount = nullptr;
  for (const MountEntry& entry : table) {
    // The longest mount point holding home wins: with "/" and "/home" mounted, "/home/user"
    // belongs to "/home". On a tie the later line wins, as a later mount covers an earlier one on
    // the same point.
    if (Contains(entry.mount_point, home) &&
        (home_mount == nullptr ||
         entry.mount_point.string().size() >= home_mount->mount_point.string().size())) {
      home_mount = &entry;
    }
  }
  if (home_mount != nullptr) {
    add(*home_mount);
    // Searched by mount point, since add appends nothing when the first pass already listed this
    // one.
    for (Drive& drive : drives) {
      if (drive.mount_point == home_mount->mount_point) drive.base = home;
    }
  }
  return drives;
}

std::optional<std::size_t> DriveOf(const std::vector<Drive>& drives,
                                   const std::filesystem::path& path) {
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < drives.size(); ++i) {
    if (!Contains(drives[i].mount_point, path)) continue;
    if (!best ||
        drives[i].mount_point.string().size() > drives[*best].mount_point.string().size()) {
      best = i;
    }
  }
  return best;
}

std::vector<std::filesystem::path> DiscSearchOrder(const std::vector<MountEntry>& table) {
  std::vector<std::filesystem::path> order;
  auto add = [&](const MountEntry& entry) {
    if (std::find(order.begin(), order.end(), entry.mount_point) == order.end()) {
      order.push_back(entry.mount_point);
    }
  };
  for (const MountEntry& entry : table) {
    if (IsOptical(entry)) add(entry);
  }
  // Goes over the optical entries again, but add drops them: "/", "/media/cd" (udf), "/home" gives
  // "/media/cd", "/", "/home".
  for (const MountEntry& entry : table) add(entry);
  return order;
}

}  // namespace vrd::installer
