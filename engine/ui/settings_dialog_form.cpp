// The settings dialog's layout: four tabs as players of the original know
// them, a fifth for the window, and the close button.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/picture.h"
#include "engine/shell/tform1.h"
#include "engine/ui/settings_dialog.h"
#include "platform/dialog.h"
#include "platform/fonts/font_lookup.h"
#include "platform/text_codec.h"

namespace vrd::ui {
namespace {

using platform::DialogUi;

constexpr int kDialogWidth = 480;
constexpr int kDialogHeight = 410;
constexpr int kPreviewWidth = 64;
constexpr int kPreviewHeight = 40;
// Used for the row of check boxes as well as for reading "SE0" to "SE4", so config.se_categories
// must have at least this many elements.
constexpr int kEffectCategories = 5;

// What the copyright tab names: the libraries and fonts the program uses.
constexpr const char* kNotices[] = {
    "SDL2 - zlib License",
    "Dear ImGui - MIT License",
    "FreeType - FreeType License (FTL)",
    "fontconfig - MIT License",
    "libjpeg-turbo - IJG License, BSD License",
    "libogg / libvorbis - BSD License (Xiph.Org Foundation)",
    "libpng - PNG Reference Library License v2",
    "zlib - zlib License",
    "IPAフォント - IPAフォントライセンスv1.0",
};

// Apart from the face list, the controls keep no state between drawings. Each one copies its value
// out of the form, lets the user alter the copy and passes a change to the matching Set routine,
// which is the one place where settings are written. A new control should follow the same path and
// leave the configuration alone.
class SettingsDialog final : public platform::Dialog {
 public:
  // The stored values are read before anything else, so the first drawing already shows them. The
  // form is held by reference and must outlive the dialog.
  explicit SettingsDialog(TForm1& form) : form_(form) {
    ReadDialogSettings(form);
    faces_ = FacesWithJapaneseNames(platform::fonts::ListJapaneseFaces());
    // The current face heads the list when the system has no face of that name.
    auto found = std::find(faces_.begin(), faces_.end(), form.config.font_name);
    if (found == faces_.end()) {
      // Inserting can move the vector's storage and makes `found` invalid, so it is taken again
      // from the start. The index below is then 0.
      faces_.insert(faces_.begin(), form.config.font_name);
      found = faces_.begin();
    }
    face_index_ = static_cast<int>(found - faces_.begin());
    // Sized once here; the text tab refills it with the current colour at every drawing.
    preview_.Resize(kPreviewWidth, kPreviewHeight);
  }

  std::string Title() const override { return platform::Utf8ToCp932Lossy("設定"); }
  int Width() const override { return kDialogWidth; }
  int Height() const override { return kDialogHeight; }

  // Returns true to stay open and false to close. The body of a tab, with its EndTab, runs only
  // when BeginTab says that tab is showing, and EndTabBar is paired with BeginTabBar in the same
  // way.
  bool Draw(DialogUi& ui) override {
    if (ui.BeginTabBar("##settings")) {
      if (ui.BeginTab(Label("システム設定"))) {
        DrawSystemTab(ui);
        ui.EndTab();
      }
      if (ui.BeginTab(Label("音設定"))) {
        DrawSoundTab(ui);
        ui.EndTab();
      }
      if (ui.BeginTab(Label("テキスト設定"))) {
        DrawTextTab(ui);
        ui.EndTab();
      }
      if (ui.BeginTab(Label("画面表示"))) {
        DrawWindowTab(ui);
        ui.EndTab();
      }
      if (ui.BeginTab(Label("操作補助"))) {
        DrawAssistTab(ui);
        ui.EndTab();
      }
      if (ui.BeginTab(Label("著作権表示"))) {
        DrawNoticeTab(ui);
        ui.EndTab();
      }
      ui.EndTabBar();
    }
    // Checked after the tabs, so a control changed in this same pass has already handed over its
    // value. Escape and a close request return before the close button is drawn.
    if (ui.KeyPressed(platform::Key::Escape) || ui.CloseRequested()) return false;
    return !ui.Button(Label("閉じる"));
  }

 private:
  // Labels are written here in UTF-8 and handed to the platform in CP932,
  // converted once.
  const std::string& Label(const char* utf8) {
    // The map's key is the pointer, not the text, so the argument must be a literal or a string
    // that lives as long as the dialog. With a temporary, a later caption at the same address
    // would get the old label back. Equal literals at two addresses merely cost a second
    // conversion. The returned reference stays valid as the map grows, because unordered_map does
    // not move its elements.
    auto [at, added] = labels_.try_emplace(utf8);
    if (added) at->second = platform::Utf8ToCp932Lossy(utf8);
    return at->second;
  }

  // Radio buttons in a row under a caption; `id` keeps equal captions of
  // different groups apart.
  bool RadioRow(DialogUi& ui, const char* caption, const char* id,
                std::initializer_list<const char*> items, int& value) {
    ui.Text(Label(caption));
    bool changed = false;
    int index = 0;
    for (const char* item : items) {
      if (index > 0) ui.SameLine();
      // Pressing the button that is already chosen is no change, so the caller does not write the
      // setting again. With `value` 0, a press on the second item sets it to 1 and the row returns
      // true. A stored value outside the row lights no button.
      if (ui.RadioButton(Label(item) + "##" + id, value == index) && value != index) {
        value = index;
        changed = true;
      }
      ++index;
    }
    return changed;
  }

  void Switch(DialogUi& ui, const char* caption, SettingsSwitch which) {
    // Asked afresh at every drawing, so a switch flipped elsewhere, such as by the speech key,
    // shows correctly while the dialog is open.
    bool on = SwitchOn(form_, which);
    if (ui.Checkbox(Label(caption), on)) SetSwitch(form_, which, on);
  }

  void Volume(DialogUi& ui, const char* caption, VolumeKind kind, int current) {
    // The slider moves a copy; the stored volume changes through SetVolume alone, which can also
    // play a sample.
    int volume = current;
    if (ui.Slider(Label(caption), volume, kQuietestVolume, kLoudestVolume)) {
      SetVolume(form_, kind, volume);
    }
  }

  void DrawSystemTab(DialogUi& ui) {
    shell::Configuration& config = form_.config;
    // Local copies again: RadioRow writes into its argument, and the configuration should change
    // only through the Set routines.
    int mode = config.smode;
    if (RadioRow(ui, "スクリーンモード", "SMode", {"ウィンドウ", "全画面"}, mode)) {
      SetScreenMode(form_, mode);
    }
    int gmode = config.gmode;
    if (RadioRow(ui, "グラフィック表示", "GMode", {"通常", "高速"}, gmode)) {
      SetTransitionSpeed(form_, gmode);
    }
    int delay = config.delay;
    if (RadioRow(ui, "文字表示速度", "Delay", {"通常", "高速"}, delay)) {
      SetTextSpeed(form_, delay);
    }
    ui.Separator();
    Switch(ui, "未読でスキップ等を止める", SettingsSwitch::StopAtUnread);
    Switch(ui, "選択時にスキップ等を解除", SettingsSwitch::BreakOnSelect);
    Switch(ui, "メモリ使用量を節約する", SettingsSwitch::MemorySave);
    Switch(ui, "選択肢と終了時にオートセーブする", SettingsSwitch::AutoSave);
  }

  void DrawSoundTab(DialogUi& ui) {
    const shell::Configuration& config = form_.config;
    Switch(ui, "BGM##music_switch", SettingsSwitch::Music);
    ui.SameLine();
    Switch(ui, "ボイス##voice_switch", SettingsSwitch::Voices);
    ui.SameLine();
    Switch(ui, "効果音##effects_switch", SettingsSwitch::Effects);
    Switch(ui, "クリックで音声再生を止めない", SettingsSwitch::VoiceThroughClick);
    int master = form_.sound.master_volume;
    if (ui.Slider(Label("全体音量"), master, kQuietestVolume, kLoudestVolume)) {
      SetMasterVolume(form_, master);
    }
    // The numbers do not follow the order on screen: music is vol3, voice vol1 and the remaining
    // effects vol2.
    Volume(ui, "BGM##music_volume", VolumeKind::Music, config.vol3);
    Volume(ui, "ボイス##voice_volume", VolumeKind::Voice, config.vol1);
    ui.SameLine();
    if (ui.Button(Label("試聴##voice_test"))) PlaySampleVoice(form_);
    Volume(ui, "その他", VolumeKind::Effects, config.vol2);
    Switch(ui, "音量を変えたときに試聴する", SettingsSwitch::VolumePreview);
    ui.Text(Label("効果音詳細設定"));
    for (int category = 0; category < kEffectCategories; ++category) {
      if (category > 0) ui.SameLine();
      // Categories count from 0 but are shown from 1, so the box "1" belongs to "SE0" and "5" to
      // "SE4". The caption is built anew each time and therefore must not go through Label, which
      // remembers addresses; being plain ASCII it needs no conversion.
      const std::string caption = std::to_string(category + 1) + "##effect_category";
      bool on = config.se_categories[static_cast<std::size_t>(category)] != 0;
      if (ui.Checkbox(caption, on)) SetEffectCategory(form_, category, on);
    }
  }

  void DrawTextTab(DialogUi& ui) {
    shell::Configuration& config = form_.config;
    if (ui.Combo(Label("フォント指定(※)"), face_index_, faces_)) {
      // The combo box has already moved face_index_ to the new choice, so the name is looked up
      // with it. The names stay in CP932 throughout, as SetFontName expects.
      SetFontName(form_, faces_[static_cast<std::size_t>(face_index_)]);
    }
    Switch(ui, "太字", SettingsSwitch::FontBold);
    // The group lists the smoothed drawing first: item 0 is FONTAA = 1.
    int drawing = config.font_aa != 0 ? 0 : 1;
    if (RadioRow(ui, "フォント描画方法", "FONTAA", {"アンチ処理あり（※）", "アンチ処理なし"},
                 drawing)) {
      // Turns the position in the row back into the setting: item 0 switches smoothing on, item 1
      // off.
      SetSwitch(form_, SettingsSwitch::FontAntiAlias, drawing == 0);
    }
    int size = config.font_size;
    if (ui.SpinBox(Label("フォントサイズ"), size, kSmallestFontSize, kLargestFontSize)) {
      SetFontSize(form_, size);
    }
    ui.Text(Label("※. 問題が生ずる場合、readme.txt をご確認ください。"));
    ui.Separator();
    ui.Text(Label("テキスト背景"));
    Level(ui, "R", WindowColour::Red, config.txbg_r);
    Level(ui, "G", WindowColour::Green, config.txbg_g);
    Level(ui, "B", WindowColour::Blue, config.txbg_b);
    Level(ui, "透過", WindowColour::Opacity, config.txbg_a);
    // Fill takes blue first, then green and red. Opacity plays no part in the sample, which shows
    // the plain colour.
    preview_.Fill(static_cast<std::uint8_t>(config.txbg_b),
                  static_cast<std::uint8_t>(config.txbg_g),
                  static_cast<std::uint8_t>(config.txbg_r));
    ui.Picture(preview_.View(), kPreviewWidth, kPreviewHeight);
    ui.SameLine();
    if (ui.Button("Default")) DefaultWindowColour(form_);
  }

  void Level(DialogUi& ui, const char* caption, WindowColour part, int current) {
    int level = current;
    // Opacity shares the range of the colours, 0 to 255; it is not a percentage, and its default
    // of 100 lies below the middle.
    if (ui.Slider(Label(caption), level, 0, 255)) SetWindowColour(form_, part, level);
  }

  void DrawWindowTab(DialogUi& ui) {
    int scale = form_.config.window_scale;
    if (RadioRow(ui, "拡大の仕方", "WindowScale", {"ウィンドウに合わせる", "整数倍"}, scale)) {
      SetWindowScale(form_, scale);
    }
    int filter = form_.config.scale_filter;
    if (RadioRow(ui, "拡大フィルタ", "ScaleFilter", {"ニアレスト（くっきり）", "スムーズ"},
                 filter)) {
      SetScaleFilter(form_, filter);
    }
    ui.Text(Label("全画面はシステム設定のスクリーンモードで選べます。"));
  }

  void DrawAssistTab(DialogUi& ui) {
    Switch(ui, "ゲームパッドを使う", SettingsSwitch::GamePad);
    // Static so that the text is put together once and c_str() gives the same address at every
    // drawing, which Label needs for its key.
    static const std::string speech_caption =
        std::string("文章と選択肢を読み上げる（") + kSpeechKey + " キー）";
    Switch(ui, speech_caption.c_str(), SettingsSwitch::Speech);
    Switch(ui, "文章をクリップボードに送る（テキストフック）", SettingsSwitch::TextHook);
  }

  void DrawNoticeTab(DialogUi& ui) {
    ui.Text(Label("本製品は以下の技術及び著作物を利用しております"));
    ui.Separator();
    for (const char* notice : kNotices) ui.Text(Label(notice));
  }

  TForm1& form_;
  std::unordered_map<const char*, std::string> labels_;
  std::vector<std::string> faces_;
  int face_index_ = 0;
  render::Picture preview_;
};

}  // namespace

void ReadDialogSettings(TForm1& form) {
  const platform::SettingsStore& store = form.settings;
  shell::Configuration& config = form.config;
  // The present value doubles as the default, so an entry absent from the store leaves the
  // engine's copy as it was. Values are taken as stored, without a range check. The font name, the
  // window colours and the scaling are not read here; the dialog shows those straight from the
  // configuration.
  auto read = [&](std::string_view name, int& value) {
    value = store.ReadInteger(platform::kGameKey, name, value);
  };
  read("GMode", config.gmode);
  read("Delay", config.delay);
  read("SMode", config.smode);
  read("FONTAA", config.font_aa);
  read("FONTSIZE", config.font_size);
  read("Seen", config.seen);
  read("BreakonSelect", config.break_on_select);
  read("CV1", config.cv1);
  read("CV2", config.cv2);
  read("BGM_ENA", config.bgm_enabled);
  read("SE_ENA", config.se_enabled);
  read("FONTBOLD", config.font_bold);
  read("MemorySaveMode", config.memory_save_mode);
  read("CV_THROUGH", config.cv_through);
  read("AutoSave", config.auto_save);
  read("Vol1", config.vol1);
  read("Vol2", config.vol2);
  read("Vol3", config.vol3);
  read("GamePad", config.game_pad);
  read("Speech", config.speech);
  read("TextHook", config.text_hook);
  for (int category = 0; category < kEffectCategories; ++category) {
    read("SE" + std::to_string(category), config.se_categories[static_cast<std::size_t>(category)]);
  }
  // Cleared last, so that from here on the mark stands for changes made in this dialog.
  form.ui.settings_changed = false;
}

std::unique_ptr<platform::Dialog> MakeSettingsDialog(TForm1& form) {
  return std::make_unique<SettingsDialog>(form);
}

void OpenSettings(TForm1& form) {
  const std::unique_ptr<platform::Dialog> dialog = MakeSettingsDialog(form);
  // The earlier value is put back rather than 0, so opening the dialog from within another modal
  // step does not end that step's busy state.
  const auto was_busy = form.flags.modal_busy;
  form.flags.modal_busy = 1;
  form.platform.RunDialog(*dialog);
  form.flags.modal_busy = was_busy;
  // Runs however the dialog was closed, since there is no cancel: changes were written as they
  // were made. The busy flag is restored first.
  ApplySettings(form);
}

}  // namespace vrd::ui
