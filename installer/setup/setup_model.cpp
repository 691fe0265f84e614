/*
 * Carries an installation from the choice of folder to the copied game, and later its start or
 * removal, while the window only reads the resulting state. Start comes first: it finds the disc,
 * the drive and the pictures. Changes of path, drive or ticks end in Recompute, whose required and
 * free sizes decide whether installing is enabled. InstallOrAbort copies in the caller's own
 * thread; the copy's progress pumps the host, so a click can re-enter the model, and a second
 * InstallOrAbort then only raises abort_, which the copy polls.
 */
#include "installer/setup/setup_model.h"

#include <cstdio>
#include <cstring>

#include "installer/common/install_lists.h"
#include "installer/common/messages.h"
#include "installer/common/removal.h"
#include "installer/common/shortcuts.h"
#include "installer/common/spawn.h"
#include "installer/setup/artwork.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"

namespace vrd::installer {
namespace {

using platform::MessageButtons;
using platform::MessageIcon;
using platform::MessageResult;

// Keeps the last character, so the root "/" survives: "/mnt/cd//" becomes "/mnt/cd", and "/" stays
// "/".
std::string WithoutTrailingSlashes(std::string text) {
  while (text.size() > 1 && (text.back() == '/' || text.back() == '\\')) text.pop_back();
  return text;
}

// The pattern must contain "%s": without it find returns npos and replace throws. Only the first
// one is replaced, and the value goes in as it is, so a percent sign in a folder name does no
// harm.
std::string Format(std::string_view pattern, const std::string& value) {
  std::string out(pattern);
  out.replace(out.find("%s"), 2, value);
  return out;
}

std::string ReadFolderValue(const platform::SettingsStore& settings, std::string_view key,
                            std::string_view name) {
  // Settings hold CP932 while the model works in UTF-8. A stored "NULL" counts as no folder, just
  // like a missing value.
  const std::string value = platform::Cp932ToUtf8Lossy(settings.ReadString(key, name, ""));
  return value == "NULL" ? std::string() : value;
}

}  // namespace

// The copy's view of the window: the bar, the picture and the estimate.
class SetupModel::Progress : public CopyProgress {
 public:
  explicit Progress(SetupModel& model) : model_(model) {}
  void Step(bool refresh) override {
    // The bar counts steps, not bytes. Pump may call back into the model, which is how an abort
    // click arrives during a copy; what Refresh computes after it is shown by the next Pump.
    ++model_.bar_position_;
    model_.host_.Pump();
    if (refresh) model_.Refresh();
  }
  bool AbortRequested() override { return model_.abort_; }

 private:
  SetupModel& model_;
};

SetupModel::SetupModel(SetupHost& host, platform::SettingsStore& settings,
                       SetupEnvironment environment)
    : host_(host), settings_(settings), environment_(std::move(environment)) {}

void SetupModel::Start() {
  std::string cd_path = ReadFolderValue(settings_, platform::kLauncherKey, "CDPath");
  cd_path = WithoutTrailingSlashes(cd_path);
  disc_ = cd_path.empty() ? environment_.own_folder : std::filesystem::path(cd_path);
  // Written for the fallback folder too, so CDDir names the disc folder this run really uses.
  settings_.Write(platform::kGameKey, "CDDir", platform::Utf8ToCp932Lossy(disc_.string()));

  const std::string game_dir = ReadFolderValue(settings_, platform::kGameKey, "GameDir");
  // Index 0 also stands for "no drive found", even with an empty list, so code that indexes drives
  // by drive_ must check for emptiness or know that a drive was chosen.
  drive_ = DriveOf(environment_.drives, environment_.home).value_or(0);
  if (!game_dir.empty()) {
    // A game folder on none of the listed drives keeps the drive of the home folder.
    drive_ = DriveOf(environment_.drives, game_dir).value_or(drive_);
    installed_ = true;
    // The folder used for starting and removing loses its trailing slash; the path shown keeps it
    // as stored.
    install_folder_ = WithoutTrailingSlashes(game_dir);
    path_ = game_dir;
  } else if (!environment_.drives.empty()) {
    // Drive mode is selected: its rule fills the path.
    path_ = (environment_.drives[drive_].base / "QOR" / kProductName).string();
  }
  first_ = DrawArtwork(Artwork::First);
  second_ = DrawArtwork(Artwork::Second);
  // Passing the current mode back serves to run Recompute, which gives the window its first
  // required and free sizes.
  SetFullInstall(full_);
}

void SetupModel::SetPath(std::string path) {
  // The free space depends on the path, so a path set without Recompute would leave the old
  // drive's figure on show.
  path_ = std::move(path);
  Recompute();
}

void SetupModel::SelectDrive(std::size_t index) {
  if (index >= environment_.drives.size()) return;
  drive_ = index;
  drive_mode_ = true;
  SetPath((environment_.drives[index].base / "QOR" / kProductName).string());
}

void SetupModel::ChoosePathMode() {
  // The emptied path keeps the install button disabled until a folder is chosen; the free space
  // shown meanwhile is that of the selected drive.
  drive_mode_ = false;
  SetPath("");
}

void SetupModel::Browse() {
  // Path mode stays selected even when the chooser is cancelled; only the path is then left as it
  // was.
  drive_mode_ = false;
  // The chooser starts where the game would go, without the folder it adds.
  std::filesystem::path folder =
      path_.empty() ? environment_.home
                    : std::filesystem::path(WithoutTrailingSlashes(path_)).parent_path();
  if (host_.ChooseFolder(folder)) SetPathFromChooser(folder);
}

void SetupModel::SetPathFromChooser(const std::filesystem::path& folder) {
  drive_mode_ = false;
  // A folder outside the listed drives leaves the drive selection alone.
  if (const auto drive = DriveOf(environment_.drives, folder)) drive_ = *drive;
  SetPath((std::filesystem::path(WithoutTrailingSlashes(folder.string())) / kProductName).string());
}

void SetupModel::SetFullInstall(bool full) {
  full_ = full;
  // A full install ticks everything without touching remembered_. Untick category 2, switch to
  // full and back, and category 2 is unticked again.
  ticked_ = full ? std::array<bool, kCategoryCount>{true, true, true, true, true} : remembered_;
  Recompute();
}

void SetupModel::SetCategory(std::size_t index, bool ticked) {
  // Ticks are fixed during a full install, so remembered_ changes only through choices made in
  // custom mode.
  if (full_ || index >= kCategoryCount) return;
  ticked_[index] = remembered_[index] = ticked;
  Recompute();
}

void SetupModel::Recompute() {
  std::vector<std::uint64_t> sizes;
  std::error_code ec;
  for (std::size_t i = 0; i < kCategoryCount; ++i) {
    if (!ticked_[i]) continue;
    for (std::string_view name : Categories()[i].files) {
      // A file the disc lacks adds nothing to the size, in step with CopyOne, which skips it. A
      // file whose size cannot be read is left out as well.
      if (const auto file = FindNoCase(disc_, name)) {
        const auto size = std::filesystem::file_size(*file, ec);
        if (!ec) sizes.push_back(size);
      }
    }
  }
  required_ = RequiredMegabytes(sizes);
  // Space is measured at the path if there is one, else at the selected drive, else at the home
  // folder, so a figure can be shown before a path is chosen.
  const std::filesystem::path where = !path_.empty() ? std::filesystem::path(path_)
                                      : environment_.drives.empty()
                                          ? environment_.home
                                          : environment_.drives[drive_].mount_point;
  free_ = FreeMegabytes(where);
}

bool SetupModel::install_enabled() const {
  // During a copy the same button aborts, so it must stay enabled whatever the space. Otherwise
  // the required size has to be below the free one: 300 needed with 300 free is not enough.
  return copying_ || (enough_space() && !path_.empty());
}

const std::vector<std::uint8_t>& SetupModel::Picture() {
  // shown_fade_ starts at -1 and fade_ at 0, so the first call mixes the pictures. After that the
  // mix is redone only when the fade has changed, and other calls return the kept picture.
  if (shown_fade_ != fade_) {
    picture_.resize(first_.size());
    CrossFade(first_, second_, fade_, picture_);
    shown_fade_ = fade_;
  }
  return picture_;
}

void SetupModel::Refresh() {
  fade_ = FadeFraction(bar_position_, bar_maximum_);
  estimate_ = EstimateLabel(times_.Refresh(host_.NowMs(), bar_position_, bar_maximum_));
}

void SetupModel::ResetBar() {
  bar_position_ = 0;
}

void SetupModel::RestoreControls() {
  copying_ = false;
}

void SetupModel::InstallOrAbort() {
  // Reached from inside the running copy through Pump. Only the flag is set here; the outer call
  // sees it, stops copying and does the cleaning up.
  if (copying_) {
    abort_ = true;
    return;
  }
  if (!install_enabled()) return;
  // Set before the questions are asked, so each early return below must go through
  // RestoreControls, or the model would stay in its copying state and take the next click for an
  // abort.
  copying_ = true;
  abort_ = false;
  const std::string shown = WithoutTrailingSlashes(path_);
  const std::filesystem::path folder(shown);
  std::error_code ec;
  if (std::filesystem::exists(folder, ec)) {
    const std::string question = Format(
        "%s "
        "は既に存在しています。上書きしてよろしいですか？\n（フォルダ内の同一名ファイルは上書きされ"
        "ます）",
        shown);
    // Any answer but Yes, a closed box included, leaves the existing folder untouched.
    if (host_.Ask(kConfirmTitle, question, MessageButtons::YesNo, MessageIcon::Warning) !=
        MessageResult::Yes) {
      RestoreControls();
      return;
    }
  } else {
    if (host_.Ask(kConfirmTitle, Format("%s を作成します。よろしいですか？", shown),
                  MessageButtons::YesNo, MessageIcon::Question) != MessageResult::Yes) {
      RestoreControls();
      return;
    }
    if (!platform::CreateFolders(folder)) {
      host_.Ask(
          kErrorTitle,
          Format("%s を作成できませんでした。ドライブの空き容量や作成先パスを確認してください",
                 shown),
          MessageButtons::Ok, MessageIcon::Stop);
      RestoreControls();
      return;
    }
  }
  platform::CreateFolders(ResolveNoCase(folder, kSaveFolder));
  bar_position_ = 0;
  // The bar's length comes from the estimated megabytes, not from a count of the steps to come.
  bar_maximum_ = BarMaximum(required_);
  times_.Start(host_.NowMs());

  for (std::size_t i = 0; i < kCategoryCount; ++i) {
    if (!ticked_[i]) continue;
    for (std::string_view name : Categories()[i].files) {
      // False means either an abort or an error already shown to the player; abort_ tells them
      // apart. An abort goes on to offer deletion, while an error just ends the installation and
      // leaves the files copied so far.
      const bool copied = CopyOne(name, folder);
      if (!copied) RestoreControls();
      if (abort_) {
        AbortPath(folder);
        return;
      }
      if (!copied) return;
    }
  }
  // Copied whatever the ticks say. A file that fails here does not end the installation as a
  // category file does; only an abort does.
  for (std::string_view name : AlwaysCopied()) {
    static_cast<void>(CopyOne(name, folder));
    if (abort_) {
      RestoreControls();
      AbortPath(folder);
      return;
    }
  }

  std::error_code rename_error;
  // The files arrive under their disc names and get their installed names only once the copying is
  // over.
  std::filesystem::rename(folder / kDiscGame, folder / kInstalledGame, rename_error);
  // File names here may differ by case alone, so an old remover in another spelling would remain
  // beside the new one. One with the exact installed name needs no removal, since the rename
  // replaces it.
  if (const auto old = FindNoCase(folder, "remover.exe");
      old && old->filename() != kInstalledRemover) {
    std::filesystem::remove(*old, rename_error);
  }
  std::filesystem::rename(folder / kDiscRemover, folder / kInstalledRemover, rename_error);

  // The settings get folders with a trailing slash: "/mnt/c/QOR/X" is stored as "/mnt/c/QOR/X/",
  // with "/mnt/c/QOR/X/save/" for the saves. Start strips the slash again for install_folder_.
  const std::string game_dir = folder.string() + "/";
  settings_.WriteMany(platform::kGameKey,
                      {{"GameDir", platform::Utf8ToCp932Lossy(game_dir)},
                       {"INSTALL_SAVE", platform::Utf8ToCp932Lossy(game_dir + "save/")}});
  CreateShortcuts(ProgramsFolder(settings_), folder);

  // The steps taken need not add up to the estimated maximum, so the bar is set to its end before
  // the final message.
  bar_position_ = bar_maximum_;
  Refresh();
  host_.Ask(kDoneTitle, "インストールを完了しました。", MessageButtons::Ok,
            MessageIcon::Information);
  ResetBar();
  installed_ = true;
  install_folder_ = folder;
  path_ = game_dir;
  RestoreControls();
}

// The source is found whatever its case on the disc, but the copy takes the spelling given in
// `name`. True covers a skipped file as well as a copied one.
bool SetupModel::CopyOne(std::string_view name, const std::filesystem::path& folder) {
  const auto source = FindNoCase(disc_, name);
  // A category file this disc does not carry at all has nothing to copy: the
  // game finds that archive nowhere, installed or not.
  if (!source) return true;
  Progress progress(*this);
  const CopyResult result = CopyInPieces(*source, folder / name, progress);
  switch (result) {
    case CopyResult::Copied:
      return true;
    case CopyResult::Aborted:
      // The bar is left alone here because AbortPath resets it.
      return false;
    case CopyResult::SourceUnreadable:
    case CopyResult::ReadFailed:
      // Only a read failure puts the file's name in the caption; a write failure leaves the
      // caption as it was.
      caption_ = std::string(name);
      host_.Ask(
          kErrorTitle,
          "ＣＤの読み込みに失敗しました。\nインストールを中断します。\nFile: " + std::string(name),
          MessageButtons::Ok, MessageIcon::Warning);
      break;
    case CopyResult::DestinationUnwritable:
      host_.Ask(
          kErrorTitle,
          "書き込みに失敗しました。\nインストール先が書き込み禁止でないか等を確かめてください。",
          MessageButtons::Ok, MessageIcon::Stop);
      break;
  }
  ResetBar();
  return false;
}

void SetupModel::AbortPath(const std::filesystem::path& folder) {
  // The flags are cleared before the question, so the window behind it already shows an idle
  // installer. An installation that existed before no longer counts either, and StartGame and
  // Uninstall then do nothing.
  installed_ = false;
  RestoreControls();
  ResetBar();
  fade_ = 0;
  abort_ = false;
  if (host_.Ask(kConfirmTitle,
                "インストールを中断しました。\nコピー先のファイルを削除しますか？\n（フォルダは削除"
                "しません）",
                MessageButtons::YesNo, MessageIcon::Question) == MessageResult::Yes) {
    // Deletion goes by a fixed list of names, not by what this run copied.
    const std::vector<std::string_view> names = AbortDeletionList();
    DeleteNamed(folder, names);
  }
}

void SetupModel::StartGame() {
  if (!installed_ || copying_) return;
  SpawnRequest request{install_folder_ / kInstalledGame, environment_.game_arguments,
                       install_folder_};
  int error = 0;
  // A negative code means that the program did not start, with errno in `error`. The installer
  // closes in either case.
  const int code = Run(request, environment_.wait_for_children, &error);
  if (code < 0) std::fprintf(stderr, "setup: cannot start the game: %s\n", std::strerror(error));
  Close();
}

void SetupModel::OpenReadme() {
  // The viewer gets the file as its one argument; no shell reads the name.
  SpawnRequest request{environment_.viewer, {ResolveNoCase(disc_, kReadme).string()}, {}};
  int error = 0;
  if (Run(request, environment_.wait_for_children, &error) < 0) {
    std::fprintf(stderr, "setup: cannot start %s: %s\n", environment_.viewer.c_str(),
                 std::strerror(error));
  }
}

void SetupModel::Uninstall() {
  if (!installed_ || copying_) return;
  if (host_.Ask(kConfirmTitle, kUninstallQuestion, MessageButtons::OkCancel,
                MessageIcon::Warning) != MessageResult::Ok) {
    return;
  }
  // Cleared before the removal starts, so the game can no longer be started from a folder that is
  // being emptied.
  installed_ = false;
  RemoveInstallation(install_folder_, settings_);
  host_.Ask(kDoneTitle, kUninstallDone, MessageButtons::Ok, MessageIcon::Information);
  Close();
}

void SetupModel::Close() {
  // StartGame and Uninstall close the model themselves, and the window may close it again; without
  // this check the launcher would be started twice.
  if (closed_) return;
  closed_ = true;
  // The launcher on the disc deletes this program's temporary copy, which
  // cannot delete itself while it runs.
  const std::string cd_path =
      WithoutTrailingSlashes(ReadFolderValue(settings_, platform::kLauncherKey, "CDPath"));
  if (cd_path.empty()) return;  // not started by the launcher: no copy to delete
  const std::filesystem::path launcher = ResolveNoCase(cd_path, kDiscLauncher);
  // Must come before the launcher starts, since -DelReq ends by deleting this whole settings key.
  settings_.Write(platform::kLauncherKey, "TEST",
                  platform::Utf8ToCp932Lossy(launcher.string() + " -DelReq"));
  int error = 0;
  if (Run({launcher, {"-DelReq"}, cd_path}, environment_.wait_for_children, &error) < 0) {
    std::fprintf(stderr, "setup: cannot start %s: %s\n", launcher.c_str(), std::strerror(error));
  }
}

}  // namespace vrd::installer
