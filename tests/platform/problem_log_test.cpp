/*
 * Reports problems under keys and checks that a repeated report is dropped from both standard
 * error and the log file. The log path and the remembered keys belong to the process, not to an
 * object, so the test sets both up first and resets them before deleting its folder.
 */
#include "platform/problem_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/file_io.h"

namespace vrd::platform {
namespace {

TEST(ProblemLogTest, TellsEachKeyOnceOnStandardErrorAndInTheLog) {
  std::string pattern = (std::filesystem::temp_directory_path() / "vrd-problem-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path folder = pattern;
  // The "state" folder is not created here; reporting has to make it.
  const std::filesystem::path log = folder / "state" / "vrd.log";
  SetProblemLogPath(log);
  ResetReportedProblems();

  testing::internal::CaptureStderr();
  EXPECT_TRUE(ReportProblemOnce("archive:a", "mg_data.vrd: the index is damaged"));
  EXPECT_FALSE(ReportProblemOnce("archive:a", "mg_data.vrd: the index is damaged"));
  EXPECT_TRUE(ReportProblemOnce("entry:B", "B: cannot be decoded"));
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(told, "vrd: mg_data.vrd: the index is damaged\nvrd: B: cannot be decoded\n");

  const auto text = ReadWholeFile(log);
  ASSERT_TRUE(text.has_value());
  const std::string logged(text->begin(), text->end());
  EXPECT_NE(logged.find("  mg_data.vrd: the index is damaged\n"), std::string::npos);
  EXPECT_NE(logged.find("  B: cannot be decoded\n"), std::string::npos);
  // First and last occurrence coincide, so the repeated report added no second line.
  EXPECT_EQ(logged.find("index is damaged"), logged.rfind("index is damaged"));

  ResetReportedProblems();
  SetProblemLogPath({});
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vrd::platform
