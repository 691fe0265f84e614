// The kanji of the interface font, kept by hand. Rasterising every common kanji
// takes most of a second at start-up, and the window's own texts need only
// kana (whole ranges, see ui_fonts.cpp) and these few; a text shown by the
// window that brings a new kanji adds it here.
#pragma once

namespace vrd::platform {

inline constexpr char kUiKanji[] =
    "終了設定先実行読込確認認終解除保存読込削除閉音量文字速度画面全体表示"
    "名前変更記録場面回想鑑賞既読未読自動送飛戻進選択肢次前上下左右";

}  // namespace vrd::platform
