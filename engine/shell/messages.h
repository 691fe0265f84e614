// The fixed texts the program shows (UTF-8; converted to CP932 for display).
#pragma once

#include <string_view>

namespace vrd::shell {

inline constexpr std::string_view kSetupFirstText = "先にセットアップを実行してください。";
inline constexpr std::string_view kSetupFirstCaption = "Warning";
inline constexpr std::string_view kNoGameDataText = "ゲームデータを読み込めません。";
inline constexpr std::string_view kNoGameDataCaption = "Error!";
inline constexpr std::string_view kQuitQuestion = "ゲームを終了しますか？";
inline constexpr std::string_view kConfirmCaption = "確認";
inline constexpr std::string_view kApplicationTitle = "MIRUNE";

}  // namespace vrd::shell
