#pragma once
#include <cstdint>

namespace rt {

// The runtime key code for an SDL key code (SDL_Keycode): letters give their upper-case character code, digits and
// the usual editing and arrow keys their familiar codes, Escape the device back key
// (KeyboardEvent::BACK) and the menu key KeyboardEvent::MENU; 0 for keys the runtime has no code for.
int runtimeKeyCode(int32_t sdlKey);

// The character a key types without text input (for charCode), or 0.
unsigned runtimeCharCode(int32_t sdlKey, bool shift);

// An SDL key code that gives this runtime key code (the first such key: the left one of a
// pair, the main keyboard's before the keypad's); 0 when no key gives it.
int32_t sdlKeyCode(int runtimeCode);

}  // namespace rt
