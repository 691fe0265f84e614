// Loading a slot: the file is read and checked whole before anything in the
// engine changes, then taken in the load's order.
#include <optional>
#include <string>
#include <vector>

#include "engine/archive/archive_index.h"
#include "engine/persist/global_data.h"
#include "engine/persist/persist.h"
#include "engine/persist/slot_codec.h"
#include "engine/persist/slot_layout.h"
#include "engine/render/layers.h"
#include "engine/render/screen_update.h"
#include "engine/script/script_loader.h"
#include "engine/shell/tform1.h"
#include "engine/sound/music.h"
#include "platform/file_io.h"
#include "platform/problem_log.h"
#include "platform/text_codec.h"

namespace vrd::persist {

namespace {

constexpr int kLoadingNoticeMs = 300;
// The transition of the screen rebuilt after a load.
constexpr int kLoadTransition = 7;
constexpr std::int32_t kSpeakerIsFirstName = 1;
constexpr std::int32_t kSpeakerIsSecondName = 2;

// The script the file resumes in must exist and hold the resume position.
std::optional<std::string> RefuseScript(const TForm1& form, SlotBytes bytes) {
  const std::string name = FieldText(bytes, kNameBlockOffset + kNameLastScript, kNameFieldSize);
  for (const archive::ArchiveIndex* index :
       {&form.archives.scenario_override, &form.archives.scenario}) {
    const int entry = archive::FindEntry(*index, name);
    if (entry < 0) continue;
    const std::uint32_t size = index->sizes[static_cast<std::size_t>(entry)];
    if (size > static_cast<std::uint32_t>(script::kScriptCapacity) ||
        static_cast<std::uint32_t>(StateWord(bytes, kWordResume)) > size) {
      return "the script position lies beyond the script " + name;
    }
    return std::nullopt;
  }
  return "the game has no script " + name;
}

void TellRefusal(TForm1& form, const std::filesystem::path& path, const std::string& reason) {
  platform::ReportProblemOnce("load:" + path.string() + ":" + reason,
                              "cannot load " + path.string() + ": " + reason);
  form.MessageBoxUtf8(
      "このセーブデータは壊れているため読み込めません。\n現在のゲームはそのまま続きます。",
      "ロード", platform::MessageButtons::Ok, platform::MessageIcon::Warning);
}

std::string DefaultName(std::string_view utf8) {
  return platform::Utf8ToCp932Lossy(utf8);
}

// A speaker name saved as a placeholder for the protagonist is shown as the
// name the player entered last.
void ReplaceSpeakerName(TForm1& form) {
  std::string& speaker = form.persist.speaker_name;
  if (speaker.empty()) return;
  const std::int32_t replace = form.values.table.S(sys::kSpeakerNameReplacement);
  if (replace == kSpeakerIsFirstName) speaker = form.config.player_name;
  if (replace == kSpeakerIsSecondName) speaker = form.config.player_name2;
}

}  // namespace

LoadResult LoadSlot(TForm1& form, int slot, bool quiet) {
  if (!IsSlotNumber(slot)) return LoadResult::Missing;
  const std::filesystem::path path = SlotPath(form, slot);
  if (!platform::IsRegularFile(path)) return LoadResult::Missing;
  platform::FileStatus status;
  const std::optional<std::vector<std::uint8_t>> file = platform::ReadWholeFile(path, &status);
  std::optional<std::string> refusal;
  if (!file) {
    refusal = status.Message();
  } else if (!(refusal = RefuseSlot(*file))) {
    refusal = RefuseScript(form, *file);
  }
  if (refusal) {
    TellRefusal(form, path, *refusal);
    return LoadResult::Refused;
  }
  const SlotBytes bytes = *file;
  auto& s = form.values.table;

  // A load leaves whatever the screen showed: the map it replaces, a pause.
  if (form.flags.run_mode == shell::kModeMap) modes::LeaveMap(form);
  sound::StopSlot(form, sound::kEffectSlot);
  form.flags.text_window_shown = 0;
  ui::StopSkipAndAuto(form, true);
  sound::StopLoopingEffect(form);
  if (form.flags.choice_wait == shell::kChoiceCaptionList)
    form.flags.choice_wait = shell::kChoiceNone;
  form.flags.modal_busy = 1;
  form.script.running = 0;
  MergeGlobalData(form);
  sound::RequestMusic(form, 0);
  if (!quiet) ui::ShowNotice(form, platform::Utf8ToCp932Lossy("ロードします"), kLoadingNoticeMs);

  TakeGameBlocks(form, bytes);
  s.S(sys::kAutoSpeed) = 0;
  s.S(sys::kSkipButton) = sys::kButtonNormal;
  form.flags.skip_state = shell::kSkipOff;
  TakeStateRecord(form, bytes);
  // The file resumes after any "sleep " it was saved in, so a pause of the
  // game it replaces must not hold it.
  form.flags.sleep_ticks = 0;
  TakeTextAndNames(form, bytes);
  ReplaceSpeakerName(form);

  form.values.names.Set(0, form.config.player_name);
  form.values.names.Set(1, form.config.player_name2);
  const bool default_names =
      form.config.player_name == DefaultName(shell::kDefaultPlayerNameUtf8) &&
      form.config.player_name2 == DefaultName(shell::kDefaultPlayerName2Utf8);
  s.S(sys::kNamesChanged) = default_names ? 0 : 1;
  MergeGlobalData(form);

  if (const std::int32_t track = s.S(sys::kMusicPlaying); track != 0) {
    s.S(sys::kMusicPlaying) = 0;
    sound::RequestMusic(form, track);
  }
  if (form.flags.run_mode == shell::kModeMap) {
    form.flags.text_window_shown = 0;
  } else {
    s.S(sys::kFullTextRedraw) = sys::kRedrawDarkenThenText;
    render::RestorePictures(form);
    render::UpdateScreen(form, kLoadTransition);
    render::PBPaint(form);
    s.S(sys::kFullTextRedraw) = sys::kRedrawClearThenDarken;
  }

  script::LoadScript(form, form.script.last_script_name, script::ScriptTarget::Running);
  TakeScriptPosition(form, bytes);
  const std::int32_t mark = s.S(sys::kCurrentMark);
  form.text.current_text_read =
      mark >= 0 && mark < static_cast<std::int32_t>(form.values.read_marks.size() * 8) &&
      (form.values.read_marks[static_cast<std::size_t>(mark >> 3)] >> (mark & 7) & 1) != 0;
  // The skip button shows whether the text just restored was read before.
  if (form.flags.text_window_shown && form.flags.run_mode == shell::kModeScript) {
    ui::RedrawQuickButtons(form);
  }
  if (!form.sound.looping_effect.empty()) {
    const std::string looping = form.sound.looping_effect;
    sound::PlaySoundByName(form, looping);
  }
  form.flags.modal_busy = 0;
  ui::RefreshButtonPanel(form);
  return LoadResult::Loaded;
}

}  // namespace vrd::persist
