/*
 * Translates key codes between SDL and the runtime in both directions and gives the character of
 * keys that type one without text input. Unbroken runs (letters, digits, keypad digits, function
 * keys) are mapped by arithmetic; other keys go through one table that both directions search from
 * the top. The functions share no state beyond that constant table and answer 0 for a key they do
 * not know.
 */
#include "runtime/backends/sdl/SdlKeys.h"

#include <SDL2/SDL_keycode.h>

#include "runtime/events/Event.h"

namespace rt {
namespace {

struct KeyPair {
    SDL_Keycode sdl;
    int code;
};

// Row order matters where a code appears twice: Return stands before keypad Enter, so
// sdlKeyCode(13) gives Return.
constexpr KeyPair kKeys[] = {
    {SDLK_ESCAPE, KeyboardEvent::BACK},
    {SDLK_AC_BACK, KeyboardEvent::BACK},
    {SDLK_MENU, KeyboardEvent::MENU},
    {SDLK_APPLICATION, KeyboardEvent::MENU},
    {SDLK_AC_SEARCH, KeyboardEvent::SEARCH},
    {SDLK_BACKSPACE, 8},
    {SDLK_TAB, 9},
    {SDLK_RETURN, 13},
    {SDLK_KP_ENTER, 13},
    {SDLK_LSHIFT, 16},
    {SDLK_RSHIFT, 16},
    {SDLK_LCTRL, 17},
    {SDLK_RCTRL, 17},
    {SDLK_LALT, 18},
    {SDLK_RALT, 18},
    {SDLK_PAUSE, 19},
    {SDLK_CAPSLOCK, 20},
    {SDLK_SPACE, 32},
    {SDLK_PAGEUP, 33},
    {SDLK_PAGEDOWN, 34},
    {SDLK_END, 35},
    {SDLK_HOME, 36},
    {SDLK_LEFT, 37},
    {SDLK_UP, 38},
    {SDLK_RIGHT, 39},
    {SDLK_DOWN, 40},
    {SDLK_INSERT, 45},
    {SDLK_DELETE, 46},
    {SDLK_SEMICOLON, 186},
    {SDLK_EQUALS, 187},
    {SDLK_COMMA, 188},
    {SDLK_MINUS, 189},
    {SDLK_PERIOD, 190},
    {SDLK_SLASH, 191},
    {SDLK_BACKQUOTE, 192},
    {SDLK_LEFTBRACKET, 219},
    {SDLK_BACKSLASH, 220},
    {SDLK_RIGHTBRACKET, 221},
    {SDLK_QUOTE, 222},
};

}  // namespace

int runtimeKeyCode(int32_t key) {
    // SDL names letters by their lower-case character, so SDLK_c (99) gives 'A' + 2 = 67.
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return 97 + (key - SDLK_KP_1);
    // SDL numbers keypad 0 after keypad 9, so it falls outside the run above.
    if (key == SDLK_KP_0) return 96;
    if (key >= SDLK_F1 && key <= SDLK_F12) return 112 + (key - SDLK_F1);
    for (const KeyPair& k : kKeys)
        if (k.sdl == key) return k.code;
    return 0;
}

int32_t sdlKeyCode(int code) {
    if (code >= 'A' && code <= 'Z') return SDLK_a + (code - 'A');
    if (code >= '0' && code <= '9') return SDLK_0 + (code - '0');
    // Codes 97 to 105 are keypad digits here, not lower-case letters: 97 gives keypad 1, never
    // SDLK_a.
    if (code >= 97 && code <= 105) return SDLK_KP_1 + (code - 97);
    if (code == 96) return SDLK_KP_0;
    if (code >= 112 && code <= 123) return SDLK_F1 + (code - 112);
    for (const KeyPair& k : kKeys)
        if (k.code == code) return k.sdl;
    return 0;
}

unsigned runtimeCharCode(int32_t key, bool shift) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<unsigned>(shift ? 'A' + (key - SDLK_a) : key);
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER) return 13;
    if (key == SDLK_BACKSPACE) return 8;
    if (key == SDLK_TAB) return 9;
    if (key == SDLK_SPACE) return 32;
    // Shifted punctuation and digits depend on the keyboard layout; text input carries those.
    if (key > 32 && key < 127 && !shift) return static_cast<unsigned>(key);
    return 0;
}

}  // namespace rt
