// The program's exit codes and messages, run as a user would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/tools/vrdtool/test_files.h"

namespace vrd::tool {
namespace {

// Exit code 0 means success, 1 a failure while working on files, and 2 a command line that cannot
// be used. The cases with code 2 name files such as a.vrd that the test does not create.
TEST(VrdtoolProgramTest, ExitCodesAndMessages) {
  testing::ScratchFolder folder;
  // The explicit length keeps the NULs. Read as variable, this is a count of 16 and a name width
  // of 16 with no index after them; read as fixed, it is a count of 16 entries.
  testing::WriteFile(folder / "damaged.vrd", std::string("\x10\x00\x00\x00\x10\x00\x00\x00", 8));
  testing::WriteFile(folder / "bad.txt", "\xFF\n");
  const std::string dir = folder.path().string();
  const struct {
    std::string arguments;
    int exit_code;
    std::string message_part;  // on stdout for 0, on stderr otherwise
  } cases[] = {
      {"--help", 0, "extract ARCHIVE -o DIR"},
      {"--version", 0, "vrdtool " VRD_VERSION "\n"},
      {"pack --help", 0, "usage: vrdtool pack"},
      {"", 2, "missing command"},
      {"frob", 2, "unknown command"},
      {"list", 2, "usage: vrdtool list"},
      {"list a.vrd --bogus", 2, "unknown option --bogus"},
      {"extract a.vrd", 2, "-o DIR"},
      {"pack a.vrd", 2, "either FILEs or --list"},
      {"pack a.vrd --name-width x f", 2, "--name-width needs a number"},
      {"pack a.vrd --fixed --name-width 20 f", 2, "--name-width"},
      {"list " + dir + "/missing.vrd", 1, "cannot open"},
      {"list " + dir + "/damaged.vrd --variable", 1, "damaged index"},
      {"extract " + dir + "/damaged.vrd -o " + dir + "/out --fixed", 1, "16 entries"},
      {"pack " + dir + "/mg_data.vrd --encode " + dir + "/bad.txt", 1, "bad.txt: line 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const std::string out = dir + "/stdout", err = dir + "/stderr";
    // The shell splits the arguments into words and sends the two streams to separate files, which
    // each case overwrites.
    const int status = std::system(
        (std::string(VRDTOOL_PATH) + " " + c.arguments + " >" + out + " 2>" + err).c_str());
    // std::system returns a wait status, not the exit code; WEXITSTATUS has a meaning only after a
    // normal exit.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.exit_code);
    const std::string shown = testing::ReadFile(c.exit_code == 0 ? out : err);
    EXPECT_NE(shown.find(c.message_part), std::string::npos) << shown;
  }
}

}  // namespace
}  // namespace vrd::tool
