// The removal program without its window: the chosen removal and what running
// it does. The window and the headless runner drive it.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "installer/common/mounts.h"
#include "installer/common/program_options.h"
#include "platform/settings_store.h"

namespace vrd::installer {

// Asked when the full removal finds no disc.
inline constexpr std::string_view kInsertDiscMessage =
    "このプログラムを終了させてから、光学ドライブ(CD/DVD)に、\nMIRUNE DISC 1 をセットしてください。"
    "\n\n自動起動しない場合には再度アンインストーラを起動してください。\n\nOK で終了します。";

struct RemoverEnvironment {
  std::filesystem::path program_folder;  // the current folder at start
  std::filesystem::path own_file;        // the running program, which stays
  std::vector<MountEntry> mounts;
  bool wait_for_children = false;
};

class RemoverModel {
 public:
  RemoverModel(Dialogs& dialogs, platform::SettingsStore& settings, RemoverEnvironment environment)
      : dialogs_(dialogs), settings_(settings), environment_(std::move(environment)) {}

  void ChooseFull(bool full) { full_ = full; }
  bool full() const { return full_; }
  bool busy() const { return busy_; }
  bool closed() const { return closed_; }
  void Close() { closed_ = true; }

  // "実行": the chosen removal.
  void Run();

 private:
  void SimpleRemoval();
  void FullRemoval();

  Dialogs& dialogs_;
  platform::SettingsStore& settings_;
  RemoverEnvironment environment_;
  bool full_ = false;
  bool busy_ = false;
  bool closed_ = false;
};

}  // namespace vrd::installer
