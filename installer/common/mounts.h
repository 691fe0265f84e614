// The mounted file systems in place of drive letters: the installer's drive
// list and the removal program's search for the product disc read them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vrd::installer {

struct MountEntry {
  std::string device;
  std::filesystem::path mount_point;
  std::string type;
};

// The lines of a mount table (/proc/self/mounts, fstab syntax), with the
// table's octal escapes ("\040" for a blank) undone.
std::vector<MountEntry> ParseMountTable(std::string_view text);

// The table the programs read: $VRD_MOUNTS when set (tests describe their own
// drives that way), else /proc/self/mounts.
std::vector<MountEntry> ReadMountTable();

// An optical disc: ISO 9660 or UDF, or a /dev/sr* device.
bool IsOptical(const MountEntry& entry);

// One entry of the installer's drive list.
struct Drive {
  std::filesystem::path mount_point;
  // Where drive mode installs under: the home folder on the file system that
  // holds it (the one place there a user may write), else the mount point.
  std::filesystem::path base;
  std::string label;  // shown in the list
};

// The file systems on block devices, optical discs left out, each mount point
// once; the one holding `home` is always there.
std::vector<Drive> InstallDrives(const std::vector<MountEntry>& table,
                                 const std::filesystem::path& home);

// The index of the drive holding `path` (the deepest mount point that is a
// prefix of it), if any.
std::optional<std::size_t> DriveOf(const std::vector<Drive>& drives,
                                   const std::filesystem::path& path);

// Where the removal program looks for the disc: optical drives first, then
// every other mount point, each once, in table order.
std::vector<std::filesystem::path> DiscSearchOrder(const std::vector<MountEntry>& table);

}  // namespace vrd::installer
