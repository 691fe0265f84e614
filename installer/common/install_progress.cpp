/*
 * Computes the figures an installation shows: space needed and free, bar range and steps, picture
 * blend, remaining time, and their labels. Apart from FreeMegabytes, which asks the file system,
 * and TimeEstimate, which keeps past refresh times, the results depend on the arguments alone.
 * BarSteps must stay in line with the steps CopyInPieces reports.
 */
#include "installer/common/install_progress.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <cstdio>

namespace vrd::installer {

std::uint64_t RequiredMegabytes(std::span<const std::uint64_t> chosen_file_sizes) {
  std::uint64_t total = kBaseMegabytes;
  // Each size is rounded down on its own: two files of 1.9 MB add 2, not 3.
  for (std::uint64_t size : chosen_file_sizes) total += size >> kMegabyteShift;
  return total;
}

std::uint64_t FreeMegabytes(const std::filesystem::path& path) {
  std::filesystem::path probe = path;
  std::error_code ec;
  while (!probe.empty() && !std::filesystem::exists(probe, ec)) {
    // The root is its own parent, so without this the climb would never end.
    if (probe == probe.parent_path()) break;
    probe = probe.parent_path();
  }
  struct statvfs info {};
  if (probe.empty() || ::statvfs(probe.c_str(), &info) != 0) return 0;
  return (static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize) >> kMegabyteShift;
}

int BarMaximum(std::uint64_t required_megabytes) {
  // One step stands for a 4 MB piece, so 42 MB gives a range of 10.
  return static_cast<int>(required_megabytes / 4);
}

std::uint64_t BarSteps(std::uint64_t file_bytes) {
  return file_bytes / kPieceBytes + 1;
}

int FadeFraction(int position, int maximum) {
  if (maximum <= 0) return 255;
  // Halfway gives 128; the full position gives 256 and is capped at 255.
  const long long fraction = static_cast<long long>(std::max(position, 0)) * 256 / maximum;
  return static_cast<int>(std::min<long long>(fraction, 255));
}

void CrossFade(std::span<const std::uint8_t> first, std::span<const std::uint8_t> second,
               int fraction, std::span<std::uint8_t> out) {
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<std::uint8_t>((first[i] * (256 - fraction) + second[i] * fraction) / 256);
  }
}

std::uint64_t TimeEstimate::Refresh(std::uint64_t now_ms, int position, int maximum) {
  std::copy(samples_.begin() + 1, samples_.end(), samples_.begin());
  samples_.back() = now_ms;
  const std::uint64_t left =
      maximum > position ? static_cast<std::uint64_t>(maximum - position) : 0;
  // Start must have filled the samples first, or the span would be counted from time zero. With 10
  // steps left and 4000 ms across the window this gives 2 seconds.
  return left * (now_ms - samples_.front()) / 20000;
}

std::string EstimateLabel(std::uint64_t seconds) {
  char text[64];
  std::snprintf(text, sizeof text, "推定所要時間:%02llu:%02llu:%02llu",
                static_cast<unsigned long long>(seconds / 3600),
                static_cast<unsigned long long>(seconds / 60 % 60),
                static_cast<unsigned long long>(seconds % 60));
  return text;
}

std::string RequiredLabel(std::uint64_t megabytes) {
  return "必要な容量:" + std::to_string(megabytes) + "MB";
}

std::string FreeLabel(std::uint64_t megabytes) {
  return "空き容量:" + std::to_string(megabytes) + "MB";
}

}  // namespace vrd::installer
