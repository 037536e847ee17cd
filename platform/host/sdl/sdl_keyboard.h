// The SDL host's keyboard layout: SDL keys to Win32 virtual keys, and the control
// characters that typing produces besides SDL's text input.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "host/host.h"

namespace host::sdl {

// The virtual key of a key, or 0 for a key that has none. Letters and digits follow
// the keyboard layout, as on the platform; every other key is named by its position.
// The keypad gives digits with Num Lock on and the keys printed below them without.
uint32_t VirtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode, uint16_t sdlModifiers);

// host::Event modifier bits (MK_SHIFT, MK_CONTROL, kModAlt) of SDL's modifier state.
uint32_t ModifiersFromSdl(uint16_t sdlModifiers);

// The character that pressing the key types where SDL sends no text: Return,
// Backspace, Tab, Escape and Ctrl+letter give control characters. -1 for none.
int ControlCharacterFor(uint32_t vk, uint32_t modifiers);

}  // namespace host::sdl
