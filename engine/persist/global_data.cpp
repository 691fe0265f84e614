#include "engine/persist/global_data.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "engine/persist/recollection_file.h"
#include "engine/shell/tform1.h"
#include "platform/file_io.h"
#include "platform/problem_log.h"

namespace vrd::persist {

namespace {

constexpr std::size_t kEFlagsOffset = 0;
constexpr std::size_t kGalleryOffset = 128;
constexpr std::size_t kRecollectionOffset = 384;
constexpr std::size_t kUnlockFieldSize = 256;
constexpr std::size_t kReadMarksOffset = 640;

template <std::size_t N>
void OrInto(std::array<std::uint8_t, N>& into, std::span<const std::uint8_t> bytes,
            std::size_t offset) {
  for (std::size_t i = 0; i < N; ++i)
    into[i] = static_cast<std::uint8_t>(into[i] | bytes[offset + i]);
}

template <std::size_t N>
void CopyOut(std::vector<std::uint8_t>& out, std::size_t offset,
             const std::array<std::uint8_t, N>& bytes) {
  std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(offset));
}

std::string GlobalValueName(int i) {
  char name[8];
  std::snprintf(name, sizeof name, "GV%02d", i);
  return name;
}

// A write of the player-wide data that fails is told once, in the window and
// on standard error; play goes on with everything still held in memory, and
// the next merge tries again.
void TellWriteFailure(TForm1& form, const std::filesystem::path& path,
                      const platform::FileStatus& status) {
  if (platform::ReportProblemOnce("global-data-write",
                                  path.string() + ": " + status.Message() +
                                      "; read marks and unlocks stay in memory for now")) {
    form.MessageBoxUtf8(
        "既読情報などの共通データを保存できませんでした。\nディスクの空きと書き込み権限を確認してく"
        "ださい。",
        "エラー", platform::MessageButtons::Ok, platform::MessageIcon::Warning);
  }
}

void Replace(TForm1& form, const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  if (const platform::FileStatus status = platform::ReplaceFile(path, bytes); !status.ok()) {
    TellWriteFailure(form, path, status);
  }
}

}  // namespace

std::vector<std::uint8_t> GlobalBytes(const TForm1& form) {
  std::vector<std::uint8_t> out(kGlobalFileSize, 0);
  const auto& values = form.values;
  CopyOut(out, kEFlagsOffset, values.e_flags.bytes());
  CopyOut(out, kGalleryOffset, values.gallery_unlocks.bytes());
  CopyOut(out, kRecollectionOffset, values.recollection_unlocks.bytes());
  CopyOut(out, kReadMarksOffset, values.read_marks);
  return out;
}

bool OrGlobalBytes(TForm1& form, std::span<const std::uint8_t> bytes) {
  if (bytes.size() != kGlobalFileSize) return false;
  auto& values = form.values;
  static_assert(decltype(values.gallery_unlocks)::kBytes <= kUnlockFieldSize);
  OrInto(values.e_flags.bytes(), bytes, kEFlagsOffset);
  OrInto(values.gallery_unlocks.bytes(), bytes, kGalleryOffset);
  OrInto(values.recollection_unlocks.bytes(), bytes, kRecollectionOffset);
  OrInto(values.read_marks, bytes, kReadMarksOffset);
  return true;
}

void MergeGlobalData(TForm1& form) {
  const std::filesystem::path& folder = form.persist.folder;
  const std::filesystem::path current_path = folder / kGlobalFileName;
  const std::filesystem::path backup_path = folder / kGlobalBackupName;
  // Both generations are merged: either may be the whole one when the other
  // was damaged or vanished, and ORing only ever adds.
  const auto current = platform::ReadWholeFile(current_path);
  const auto backup = platform::ReadWholeFile(backup_path);
  const bool current_whole = current && OrGlobalBytes(form, *current);
  const bool backup_whole = backup && OrGlobalBytes(form, *backup);
  const std::vector<std::uint8_t> merged = GlobalBytes(form);
  // The backup is written first, so that at every moment at least one whole
  // file holds everything merged so far.
  if (!backup_whole || *backup != merged) Replace(form, backup_path, merged);
  if (!current_whole || *current != merged) Replace(form, current_path, merged);

  std::vector<std::pair<std::string, std::string>> globals;
  globals.reserve(10);
  for (int i = 0; i < 10; ++i)
    globals.emplace_back(GlobalValueName(i), std::to_string(form.values.table.G(i)));
  form.settings.WriteMany(platform::kGameKey, globals);

  const std::filesystem::path recollection_path = folder / kRecollectionFileName;
  const std::vector<std::uint8_t> slots = EncodeRecollectionFile(form.modes.recollection.slots);
  if (platform::ReadWholeFile(recollection_path) != slots) Replace(form, recollection_path, slots);
}

void ReadRecollectionFile(TForm1& form) {
  const std::filesystem::path path = form.persist.folder / kRecollectionFileName;
  modes::RecordSlots& slots = form.modes.recollection.slots;
  slots = {};
  platform::FileStatus status;
  const auto bytes = platform::ReadWholeFile(path, &status);
  if (!bytes && !platform::IsRegularFile(path)) {
    Replace(form, path, EncodeRecollectionFile(slots));
    return;
  }
  const std::optional<std::string> refusal =
      bytes ? RefuseRecollectionFile(*bytes) : std::optional<std::string>(status.Message());
  if (!refusal) {
    slots = DecodeRecollectionFile(*bytes);
    return;
  }
  // The playlists start empty and the next merge writes them over the damaged
  // file. Its bytes are kept beside it first, so that nothing the player made
  // is gone for good: a partly damaged file can still be looked at or mended.
  std::string kept;
  if (bytes) {
    const std::filesystem::path copy_path = path.string() + kDamagedSuffix;
    if (platform::ReplaceFile(copy_path, *bytes).ok()) kept = copy_path.string();
  }
  platform::ReportProblemOnce("recollection-read:" + path.string() + ":" + *refusal,
                              "cannot read " + path.string() + ": " + *refusal +
                                  "; the recollection playlists start empty" +
                                  (kept.empty() ? "" : "; the old file is kept as " + kept));
  form.MessageBoxUtf8(
      "回想スロットのデータが壊れているため読み込めませんでした。\n回想スロットは空の状態から始まり"
      "ます。" +
          (kept.empty() ? std::string() : "\n元のファイルは " + kept + " に残しました。"),
      "エラー", platform::MessageButtons::Ok, platform::MessageIcon::Warning);
}

}  // namespace vrd::persist
