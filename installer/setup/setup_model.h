// The installer's window without its drawing: the state every control shows
// and one handler per control. The window (setup_window.cpp) and the headless
// runner (an answers file) both drive it.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "installer/common/file_ops.h"
#include "installer/common/install_progress.h"
#include "installer/common/mounts.h"
#include "installer/common/program_options.h"
#include "platform/settings_store.h"

namespace vrd::installer {

// What the model needs from whoever shows it.
class SetupHost : public Dialogs {
 public:
  // Handles pending input and shows the current state once (while copying).
  virtual void Pump() = 0;
  // The folder chooser; false when cancelled.
  virtual bool ChooseFolder(std::filesystem::path& folder) = 0;
  virtual std::uint64_t NowMs() = 0;
};

struct SetupEnvironment {
  std::filesystem::path home;
  std::vector<Drive> drives;
  // The folder the installer falls back to as its disc when the launcher left
  // none (started directly, not through the disc's launcher).
  std::filesystem::path own_folder;
  bool wait_for_children = false;           // headless: a run ends when what it started ends
  std::vector<std::string> game_arguments;  // given to the game it starts
  std::string viewer = "xdg-open";          // opens the readme
};

inline constexpr std::size_t kCategoryCount = 5;

class SetupModel {
 public:
  SetupModel(SetupHost& host, platform::SettingsStore& settings, SetupEnvironment environment);

  // Window creation: the folders from the settings, the drive, the picture.
  void Start();

  // The controls.
  void SelectDrive(std::size_t index);
  void ChoosePathMode();
  void Browse();
  void SetPathFromChooser(const std::filesystem::path& folder);
  void SetFullInstall(bool full);
  void SetCategory(std::size_t index, bool ticked);
  void InstallOrAbort();
  void StartGame();
  void OpenReadme();
  void Uninstall();
  void Close();

  // What the window shows.
  const std::vector<Drive>& drives() const { return environment_.drives; }
  std::size_t drive() const { return drive_; }
  bool drive_mode() const { return drive_mode_; }
  const std::string& path() const { return path_; }
  bool full_install() const { return full_; }
  bool category(std::size_t index) const { return ticked_[index]; }
  std::uint64_t required_megabytes() const { return required_; }
  std::uint64_t free_megabytes() const { return free_; }
  bool enough_space() const { return required_ < free_; }
  bool install_enabled() const;
  bool copying() const { return copying_; }
  bool installed() const { return installed_; }
  int bar_position() const { return bar_position_; }
  int bar_maximum() const { return bar_maximum_; }
  int fade() const { return fade_; }
  const std::string& estimate() const { return estimate_; }
  const std::string& caption() const { return caption_; }
  bool closed() const { return closed_; }
  const std::filesystem::path& disc() const { return disc_; }
  // The picture area: BMP1 and BMP2 mixed by fade(), RGB rows.
  const std::vector<std::uint8_t>& Picture();

 private:
  class Progress;

  void Recompute();
  void SetPath(std::string path);
  bool CopyOne(std::string_view name, const std::filesystem::path& folder);
  void RestoreControls();
  void AbortPath(const std::filesystem::path& folder);
  void ResetBar();
  void Refresh();

  SetupHost& host_;
  platform::SettingsStore& settings_;
  SetupEnvironment environment_;
  std::filesystem::path disc_;
  std::filesystem::path install_folder_;
  std::size_t drive_ = 0;
  bool drive_mode_ = true;
  std::string path_;
  bool full_ = true;
  std::array<bool, kCategoryCount> ticked_{true, true, true, true, true};
  std::array<bool, kCategoryCount> remembered_{true, true, true, true, true};
  std::uint64_t required_ = kBaseMegabytes;
  std::uint64_t free_ = 0;
  bool copying_ = false;
  bool abort_ = false;
  bool installed_ = false;
  bool closed_ = false;
  int bar_position_ = 0;
  int bar_maximum_ = 100;
  int fade_ = 0;
  int shown_fade_ = -1;
  std::string estimate_;
  std::string caption_;
  TimeEstimate times_;
  std::vector<std::uint8_t> first_;
  std::vector<std::uint8_t> second_;
  std::vector<std::uint8_t> picture_;
};

}  // namespace vrd::installer
