#pragma once

#include <cstdint>

// Writes exactly count bytes, from destination upwards, each equal to the low byte of
// value: 32-byte blocks of eight 4-byte stores, then 4-byte words, then single bytes.
// No alignment of destination is assumed.
void FillBytes(void* destination, uint32_t count, uint32_t value);
