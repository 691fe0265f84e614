// Texts the installer and the removal program both show.
#pragma once

#include <string_view>

namespace vrd::installer {

inline constexpr std::string_view kConfirmTitle = "確認";
inline constexpr std::string_view kErrorTitle = "エラー";
inline constexpr std::string_view kDoneTitle = "ＯＫ";
inline constexpr std::string_view kUninstallQuestion =
    "アンインストールを開始します。\n『MIRUNE』に関するファイルが消えます。\n続行しますか？";
inline constexpr std::string_view kUninstallDone = "アンインストール完了しました。";

}  // namespace vrd::installer
