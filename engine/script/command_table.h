// The 61 command words, matched in this order; a word's index is its number.
#pragma once

#include <array>
#include <string_view>

namespace vrd::script {

inline constexpr std::array<std::string_view, 61> kCommandWords = {
    "gra ",     "music ",  "voice ",     "go ",     "clrb",     "select",   "clickmap ",
    "switch",   "chain ",  "wait_v_end", "string ", "calc ",    "if ",      "ptset ",
    "call ",    "end",     "mode ",      "load",    "gameinit", "grb ",     "win_close",
    "special ", "gameclr", "partsload ", "movie ",  "mark ",    "get_max ", "fix",
    "sleep ",   "seltree", "update",     "direct ", "save",     "break",    "win_open",
    "title ",   "backto",  "map",        "return ", "roll ",    "anim",     "shake",
    "cjmp",     "setname", "subtitle",   "viewer",  "se ",      "seloop ",  "seoff",
    "exitgame", "rec",     "tw_set ",    "exit",    "obj_",     "sroll",    "scroll ",
    "kaisou",   "chgprm",  "cgfull",     "effect",  "yaki"};

// Result codes of a command.
inline constexpr int kContinueStep = 0;
inline constexpr int kEndStep = 1;
inline constexpr int kLineRewritten = 2;

// The command number of a command line's text after its "*" or "@": the first
// word in table order that the text begins with (ASCII case ignored, trailing
// blank included), or -1.
int MatchCommand(std::string_view text_after_marker);

}  // namespace vrd::script
