/*
 * Keeps a rotating set of automatic saves and a marker file that tells whether the last run ended
 * properly. The rotation has no index of its own: ListAutoSlots reads the running number back from
 * each file's comment and sorts by it, and both AutoSave and OfferToContinue work from that order.
 * MarkRunStarted reports a marker left by an earlier run, and MarkRunEnded removes it on a proper
 * exit.
 */
#include "engine/persist/auto_save.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "engine/persist/persist.h"
#include "engine/persist/slot_codec.h"
#include "engine/persist/slot_layout.h"
#include "engine/shell/tform1.h"
#include "platform/file_io.h"
#include "platform/local_time.h"
#include "platform/problem_log.h"
#include "platform/text_codec.h"

namespace vrd::persist {

namespace {

constexpr const char* kRunMarkerName = "running.lock";

// Converted once and kept, in the same encoding as the saved comments, so AutoSequence can compare
// bytes directly.
const std::string& CommentPrefix() {
  static const std::string prefix = platform::Utf8ToCp932Lossy("オート ");
  return prefix;
}

std::filesystem::path RunMarker(const TForm1& form) {
  return form.persist.folder / kRunMarkerName;
}

// Where the player could save with the Q key: in play, on the script, not
// inside a dialog, and not in a scene replayed from the extras.
bool MaySave(const TForm1& form) {
  const auto& s = form.values.table;
  return form.config.auto_save != 0 && s.S(sys::kGameState) == sys::kStateInPlay &&
         form.flags.run_mode == shell::kModeScript && !form.flags.modal_busy &&
         form.script.replay_origin == 0 && !form.persist.folder.empty();
}

}  // namespace

std::string AutoComment(int sequence) {
  return CommentPrefix() + std::to_string(sequence);
}

// Only the prefix followed by a whole number counts: "オート 12" gives 12, while "オート 12x", a number
// too large for int, a negative one or any other comment gives 0.
int AutoSequence(std::string_view comment) {
  if (!comment.starts_with(CommentPrefix())) return 0;
  comment.remove_prefix(CommentPrefix().size());
  int sequence = 0;
  const auto [end, ec] = std::from_chars(comment.data(), comment.data() + comment.size(), sequence);
  return ec == std::errc() && end == comment.data() + comment.size() ? std::max(sequence, 0) : 0;
}

std::vector<AutoSlotInfo> ListAutoSlots(const TForm1& form) {
  std::vector<AutoSlotInfo> found;
  for (int slot = kFirstAutoSlot; slot <= kLastAutoSlot; ++slot) {
    const auto reader = platform::FileReader::Open(SlotPath(form, slot));
    // A slot that cannot be opened is left out of the list, and AutoSave then takes it for a free
    // one.
    if (!reader) continue;
    std::array<std::uint8_t, kSummarySize> record{};
    reader->ReadAt(kSummaryOffset, record);
    SlotSummary summary = ReadSummary(record);
    const int sequence = AutoSequence(summary.comment);
    found.push_back({slot, sequence, std::move(summary)});
  }
  // The same number twice (a copied file) keeps the files in rotation order.
  std::stable_sort(found.begin(), found.end(), [](const AutoSlotInfo& a, const AutoSlotInfo& b) {
    // Descending, so front() is the newest save and back() the one to overwrite next.
    return a.sequence > b.sequence;
  });
  return found;
}

bool AutoSave(TForm1& form) {
  if (!MaySave(form)) return false;
  const std::vector<AutoSlotInfo> existing = ListAutoSlots(form);
  // The oldest save's slot stands only when every automatic slot is taken; otherwise the loop
  // below picks the lowest free number.
  int slot = existing.empty() ? kFirstAutoSlot : existing.back().slot;
  if (existing.size() < static_cast<std::size_t>(kAutoSlotCount)) {
    for (int candidate = kFirstAutoSlot; candidate <= kLastAutoSlot; ++candidate) {
      const bool taken =
          std::any_of(existing.begin(), existing.end(),
                      [&](const AutoSlotInfo& info) { return info.slot == candidate; });
      if (!taken) {
        slot = candidate;
        break;
      }
    }
  }
  // One above the newest: with saves numbered 7, 6 and 5 the new one is 8. If no file carries a
  // number, front() holds 0 and counting starts at 1.
  const int sequence = existing.empty() ? 1 : existing.front().sequence + 1;
  platform::CreateFolders(form.persist.folder);
  std::vector<std::uint8_t> bytes = EncodeSlot(form, platform::LocalNow());
  // The number has to be in the bytes before they are written, as the next rotation is worked out
  // from it.
  PutComment(bytes, AutoComment(sequence));
  const std::filesystem::path path = SlotPath(form, slot);
  if (const platform::FileStatus status = platform::ReplaceFile(path, bytes); !status.ok()) {
    // The status message is part of the key, so a different kind of failure is still reported.
    platform::ReportProblemOnce(
        "autosave:" + status.Message(),
        "cannot save automatically into " + path.string() + ": " + status.Message());
    return false;
  }
  return true;
}

bool MarkRunStarted(const TForm1& form) {
  const std::filesystem::path marker = RunMarker(form);
  // Has to be looked up before the write below, or this run's own marker would pass for one left
  // behind.
  const bool left_behind = platform::IsRegularFile(marker);
  if (!left_behind) {
    // Best effort: without the marker only the offer after a crash is lost.
    static_cast<void>(platform::WriteWholeFile(marker, std::string_view("vrd\n")));
  }
  return left_behind;
}

void MarkRunEnded(const TForm1& form) {
  platform::RemoveFile(RunMarker(form));
}

std::optional<int> OfferToContinue(TForm1& form) {
  if (form.config.auto_save == 0) return std::nullopt;
  const std::vector<AutoSlotInfo> saves = ListAutoSlots(form);
  if (saves.empty()) return std::nullopt;
  const AutoSlotInfo& newest = saves.front();
  // The saved date is CP932 while the message box takes UTF-8, so it is converted before being
  // joined in.
  const std::string question = "前回は正しく終了しませんでした。\n最新のオートセーブ（" +
                               platform::Cp932ToUtf8Lossy(newest.summary.date_time) +
                               "）から続けますか？";
  if (form.MessageBoxUtf8(question, "オートセーブ", platform::MessageButtons::YesNo,
                          platform::MessageIcon::Question) != platform::MessageResult::Yes) {
    return std::nullopt;
  }
  // LoadSlot tells the player itself when it refuses a file, so a failed load just returns no slot
  // here.
  if (LoadSlot(form, newest.slot, false) != LoadResult::Loaded) return std::nullopt;
  return newest.slot;
}

}  // namespace vrd::persist
