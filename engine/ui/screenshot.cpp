// The screenshot key: the picture on screen as a PNG in the user's pictures
// folder.
#include <cstdio>
#include <string>

#include "engine/shell/tform1.h"
#include "engine/ui/ui.h"
#include "platform/file_io.h"
#include "platform/local_time.h"
#include "platform/paths.h"
#include "platform/png_file.h"
#include "platform/problem_log.h"
#include "platform/text_codec.h"

namespace vrd::ui {
namespace {

constexpr int kNoticeMs = 300;
// Files of one second are told apart up to this many; beyond, the last name
// is replaced.
constexpr int kMaxSameSecond = 99;

std::filesystem::path FreeName(const std::filesystem::path& folder,
                               const platform::LocalDateTime& when) {
  char stem[48];
  std::snprintf(stem, sizeof stem, "vrd_%04d-%02d-%02d_%02d-%02d-%02d", when.year, when.month,
                when.day, when.hour, when.minute, when.second);
  std::filesystem::path path = folder / (std::string(stem) + ".png");
  for (int n = 2;
       n <= kMaxSameSecond && (platform::IsRegularFile(path) || platform::IsFolder(path)); ++n) {
    path = folder / (std::string(stem) + "_" + std::to_string(n) + ".png");
  }
  return path;
}

}  // namespace

std::filesystem::path TakeScreenshot(TForm1& form) {
  // The picture under a notice would hold the banner.
  if (form.ui.notice_shown) return {};
  const platform::FrameView picture = form.screen.pb.View();
  const platform::EncodedPng png = platform::EncodePng(
      {picture.pixels, picture.width, picture.height, picture.stride, platform::PngLayout::Bgr});
  const std::filesystem::path folder = platform::UserPicturesFolder();
  std::filesystem::path path;
  std::string failure = png.error;
  if (png.ok()) {
    platform::CreateFolders(folder);
    path = FreeName(folder, platform::LocalNow());
    // Replaced whole, so a picture viewer never catches half a file.
    if (const platform::FileStatus status = platform::ReplaceFile(path, png.bytes); !status.ok()) {
      failure = status.Message();
    }
  }
  if (!failure.empty()) {
    platform::ReportProblemOnce("screenshot:" + failure,
                                "cannot save a screenshot in " + folder.string() + ": " + failure);
    path.clear();
  }
  // The notice's fades would run inside a transition's own loop: a picture
  // taken during one is saved without it.
  if (!form.flags.effect_busy) {
    ShowNotice(form,
               platform::Utf8ToCp932Lossy(path.empty() ? "画面を保存できませんでした"
                                                       : "画面を保存しました"),
               kNoticeMs);
  }
  return path;
}

}  // namespace vrd::ui
