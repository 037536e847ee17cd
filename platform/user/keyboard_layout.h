// The keyboard layout of the stand-in: US English on a PC keyboard, its scan codes
// (set 1, an 0xE0 prefix for the extended keys), key names and unshifted characters,
// for the key messages' lParam, MapVirtualKeyA and GetKeyNameTextA.
#pragma once

#include <cstdint>

namespace user {

// The scan code of a virtual key, 0xE0xx for an extended key, 0 for none. Shift,
// Ctrl and Alt without a side are their left keys.
uint32_t ScanCodeOfKey(uint32_t vk);

// The virtual key of a scan code (0xE0xx extended). With `sided`, Shift, Ctrl and Alt
// come back as their left or right keys; otherwise as VK_SHIFT, VK_CONTROL, VK_MENU.
uint32_t KeyOfScanCode(uint32_t scan, bool sided);

// The character an unshifted press of the key types, 0 for none.
char CharacterOfKey(uint32_t vk);

// The key's name as the layout gives it ("Num 7", "Right Ctrl", "A"); null for a scan
// code without a key.
const char* NameOfScanCode(uint32_t scan);

}  // namespace user
