// SDL key codes in the engine's key vocabulary.
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/input.h"

namespace vrd::platform {

// Letters and digits (main row and keypad) become their upper-case ASCII code,
// named keys their Key value; keys the engine has no name for give Key::None.
Key KeyFromSdl(SDL_Keycode keycode);

// The character a Windows form's key-press handler would see for a key that
// produces no text input: Enter 13, Backspace 8, Escape 27; 0 for other keys.
char ControlCharFromSdl(SDL_Keycode keycode);

// A game controller's buttons both ways, from one table: the engine's
// buttons from SDL's (nothing for those the engine takes none of), and back.
std::optional<PadButton> PadButtonFromSdl(Uint8 sdl_button);
SDL_GameControllerButton SdlButtonOf(PadButton button);

}  // namespace vrd::platform
