// The installer's arithmetic: required and free space, the progress bar's
// steps, the picture cross-fade that follows it, and the time estimate.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace vrd::installer {

// Every installation needs this much besides the chosen categories.
inline constexpr std::uint64_t kBaseMegabytes = 30;
inline constexpr std::uint64_t kPieceBytes = 4 * 1024 * 1024;
inline constexpr int kMegabyteShift = 20;

// The base plus each file's size in whole megabytes.
std::uint64_t RequiredMegabytes(std::span<const std::uint64_t> chosen_file_sizes);

// Free megabytes on the file system that holds `path` (or its nearest existing
// ancestor, for a folder not made yet); 0 when none can be asked.
std::uint64_t FreeMegabytes(const std::filesystem::path& path);

// The bar's range for an installation needing `required_megabytes`.
int BarMaximum(std::uint64_t required_megabytes);

// How far copying a file moves the bar: one step for each whole piece and one
// for the remainder.
std::uint64_t BarSteps(std::uint64_t file_bytes);

// The share of the second picture, 0..255, at bar `position` of `maximum`.
int FadeFraction(int position, int maximum);

// Per byte: (first × (256 − f) + second × f) / 256. The spans are equally long.
void CrossFade(std::span<const std::uint8_t> first, std::span<const std::uint8_t> second,
               int fraction, std::span<std::uint8_t> out);

// The remaining time from the last twenty refreshes.
class TimeEstimate {
 public:
  static constexpr int kSamples = 20;
  void Start(std::uint64_t now_ms) { samples_.fill(now_ms); }
  // Records a refresh at `now_ms` and returns the seconds still to go.
  std::uint64_t Refresh(std::uint64_t now_ms, int position, int maximum);

 private:
  std::array<std::uint64_t, kSamples> samples_{};
};

// "推定所要時間:01:02:03"
std::string EstimateLabel(std::uint64_t seconds);
// "必要な容量:42MB", "空き容量:1000MB"
std::string RequiredLabel(std::uint64_t megabytes);
std::string FreeLabel(std::uint64_t megabytes);

}  // namespace vrd::installer
