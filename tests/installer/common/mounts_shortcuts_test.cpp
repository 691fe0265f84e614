/*
 * Checks how a mount table becomes a list of drives to install on and an order in which to look
 * for the disc, and how menu entries for installed files are written. Both halves work on strings
 * and paths alone, so no mount or file has to exist.
 */
#include <gtest/gtest.h>

#include "installer/common/mounts.h"
#include "installer/common/shortcuts.h"

namespace vrd::installer {
namespace {

// The tests address these rows by index, so a new row belongs at the end. The doubled backslash
// puts \040 into the text, the octal form in which mount tables write a space.
constexpr std::string_view kTable =
    "proc /proc proc rw 0 0\n"
    "/dev/vda / ext4 rw 0 0\n"
    "tmpfs /tmp tmpfs rw 0 0\n"
    "/dev/sr0 /media/me/MIRUNE\\040DISC iso9660 ro 0 0\n"
    "/dev/sdb1 /media/me/usb vfat rw 0 0\n"
    "/dev/loop3 /mnt/image udf ro 0 0\n"
    "/dev/vda /home ext4 rw 0 0\n";

TEST(Mounts, DrivesAreBlockDevicesWithTheHomeUnderItsOwnFileSystem) {
  const auto table = ParseMountTable(kTable);
  ASSERT_EQ(table.size(), 7u);
  EXPECT_EQ(table[3].mount_point, "/media/me/MIRUNE DISC");
  EXPECT_TRUE(IsOptical(table[3]));
  EXPECT_TRUE(IsOptical(table[5]));
  EXPECT_FALSE(IsOptical(table[4]));

  // proc and tmpfs have no block device and the two discs are optical, which leaves three of the
  // seven rows, in table order. The home folder replaces /home as the base of the drive that holds
  // it.
  const auto drives = InstallDrives(table, "/home/me");
  ASSERT_EQ(drives.size(), 3u);
  EXPECT_EQ(drives[0].mount_point, "/");
  EXPECT_EQ(drives[0].base, "/");
  EXPECT_EQ(drives[1].base, "/media/me/usb");
  EXPECT_EQ(drives[2].mount_point, "/home");
  EXPECT_EQ(drives[2].base, "/home/me");
  EXPECT_EQ(DriveOf(drives, "/home/me/games"), 2u);
  // The match is by whole path components: "/homework" begins with "/home" but belongs to the root
  // drive.
  EXPECT_EQ(DriveOf(drives, "/homework"), 0u);
  EXPECT_EQ(DriveOf(drives, "/media/me/usb/x"), 1u);

  // A home on a file system without a device (a container's overlay) is still offered.
  const auto overlay = InstallDrives(ParseMountTable("overlay / overlay rw 0 0\n"), "/root");
  ASSERT_EQ(overlay.size(), 1u);
  EXPECT_EQ(overlay[0].base, "/root");

  // The optical mounts come first, then the remaining rows in table order.
  const std::vector<std::filesystem::path> order = {
      "/media/me/MIRUNE DISC", "/mnt/image", "/proc", "/", "/tmp", "/media/me/usb", "/home"};
  EXPECT_EQ(DiscSearchOrder(table), order);
}

TEST(Shortcuts, EntriesRunProgramsInTheirFolderAndOpenOtherFiles) {
  struct Case {
    std::string_view argument, quoted;
  };
  // A plain path stays bare. A space or a reserved character brings quotes, inside which $, `, \"
  // and the backslash each get a backslash; an empty argument needs quotes to exist at all.
  const Case cases[] = {{"/opt/game/MIRUNE.EXE", "/opt/game/MIRUNE.EXE"},
                        {"/home/me/my games/MIRUNE.EXE", "\"/home/me/my games/MIRUNE.EXE\""},
                        {"/a/$HOME`x`\"q\"\\", "\"/a/\\$HOME\\`x\\`\\\"q\\\"\\\\\""},
                        {"", "\"\""}};
  for (const Case& c : cases) EXPECT_EQ(QuoteExecArgument(c.argument), c.quoted);

  const std::string game = DesktopEntry("MIRUNE", "/home/me/my games/MIRUNE/MIRUNE.EXE");
  EXPECT_NE(game.find("Exec=\"/home/me/my games/MIRUNE/MIRUNE.EXE\"\n"), std::string::npos);
  EXPECT_NE(game.find("Path=/home/me/my games/MIRUNE\n"), std::string::npos);
  EXPECT_NE(game.find("Name=MIRUNE\n"), std::string::npos);
  // A file that is not a program goes through xdg-open, unlike the .EXE above, which is run
  // directly.
  const std::string readme = DesktopEntry("お読みください", "/g/100%/readme.txt");
  // A literal percent sign is doubled so it is not taken for a field code.
  EXPECT_NE(readme.find("Exec=xdg-open /g/100%%/readme.txt\n"), std::string::npos);
  EXPECT_EQ(ShortcutFolder("/home/me/.local/share/applications"),
            "/home/me/.local/share/applications/QOR/MIRUNE");
}

}  // namespace
}  // namespace vrd::installer
