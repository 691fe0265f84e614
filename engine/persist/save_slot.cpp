// Saving a slot and writing its comment: every write replaces the file
// whole, so a failure or a crash leaves the old save as it was.
#include <cstdio>
#include <optional>
#include <string>

#include "engine/persist/global_data.h"
#include "engine/persist/persist.h"
#include "engine/persist/slot_codec.h"
#include "engine/persist/slot_layout.h"
#include "engine/persist/slot_writes.h"
#include "engine/shell/tform1.h"
#include "platform/file_io.h"
#include "platform/local_time.h"
#include "platform/problem_log.h"
#include "platform/text_codec.h"

namespace vrd::persist {

namespace {

// In milliseconds, passed to ShowNotice.
constexpr int kSavedNoticeMs = 500;

void TellSaveFailure(TForm1& form, const std::filesystem::path& path,
                     const platform::FileStatus& status) {
  // The key holds the path and the message, so the same failure on the same file is logged once
  // while another slot or cause is logged anew. The message box appears each time.
  platform::ReportProblemOnce("save:" + path.string() + ":" + status.Message(),
                              "cannot save " + path.string() + ": " + status.Message());
  form.MessageBoxUtf8(
      "セーブできませんでした。前のセーブデータはそのまま残っています。\n"
      "ディスクの空きと書き込み権限を確認してください。",
      "セーブ", platform::MessageButtons::Ok, platform::MessageIcon::Warning);
}

}  // namespace

std::filesystem::path SlotPath(const TForm1& form, int slot) {
  char name[32];
  if (IsAutoSlot(slot)) {
    // Automatic saves are numbered from 1 in their file names: kFirstAutoSlot gives 1, the slot
    // after it 2.
    std::snprintf(name, sizeof name, kAutoSlotFilePattern, slot - kFirstAutoSlot + 1);
  } else {
    std::snprintf(name, sizeof name, kSlotFilePattern, slot);
  }
  return form.persist.folder / name;
}

bool SaveSlotWithComment(TForm1& form, int slot, bool quiet, std::string_view comment) {
  if (slot < kFirstSlot || slot > kLastSlot) return false;
  // Has to come before EncodeSlot, which copies the S table into the file; the save then holds the
  // cleared value too.
  if (!quiet) form.values.table.S(sys::kAutoSpeed) = 0;
  platform::CreateFolders(form.persist.folder);
  // Stays set through encoding, writing, the merge and the notice. Each way out below has to clear
  // it, and the failure path does so before its message box opens.
  form.flags.modal_busy = 1;
  std::vector<std::uint8_t> bytes = EncodeSlot(form, platform::LocalNow());
  PutComment(bytes, comment);
  const std::filesystem::path path = SlotPath(form, slot);
  if (const platform::FileStatus status = platform::ReplaceFile(path, bytes); !status.ok()) {
    form.flags.modal_busy = 0;
    TellSaveFailure(form, path, status);
    return false;
  }
  // The global data is merged only once the slot itself has been written.
  MergeGlobalData(form);
  if (!quiet) ui::ShowNotice(form, platform::Utf8ToCp932Lossy("セーブしました"), kSavedNoticeMs);
  form.flags.modal_busy = 0;
  // Higher slots, when saved, leave the remembered slot as it was. The config and the stored
  // setting change together.
  if (slot <= kLastRememberedSlot) {
    form.config.last_save_slot = slot;
    shell::WriteSetting(form.settings, "LastSaveSlot", slot);
  }
  return true;
}

bool SaveSlot(TForm1& form, int slot, bool quiet) {
  return SaveSlotWithComment(form, slot, quiet, {});
}

void QuickSave(TForm1& form) {
  // The comment goes into the same single write as the save.
  SaveSlotWithComment(form, kQuickSaveSlot, false, "Quick Save");
}

bool WriteComment(TForm1& form, int slot, std::string_view comment) {
  const std::filesystem::path path = SlotPath(form, slot);
  auto bytes = platform::ReadWholeFile(path);
  // A file of another size is not a slot, and its comment field could lie elsewhere. For a whole
  // file just the comment bytes change, so the date and title in the summary stay.
  if (!bytes || bytes->size() != kSlotFileSize) return false;
  PutComment(*bytes, comment);
  if (const platform::FileStatus status = platform::ReplaceFile(path, *bytes); !status.ok()) {
    TellSaveFailure(form, path, status);
    return false;
  }
  return true;
}

}  // namespace vrd::persist
