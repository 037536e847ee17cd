// Writers for the two file kinds the program carries.
#pragma once

#include <cstdint>
#include <vector>

#include "canvas.h"

namespace make_resources {

// A BMP file of 8 bits per pixel with all 256 palette entries, bottom-up.
std::vector<uint8_t> EncodeBmp8(const Canvas& canvas);

// An ICO file with one image of 24 bits per pixel. Pixels whose `transparent` byte
// is non-zero get the AND-mask bit and black colour bits, the usual pairing that
// leaves the screen unchanged there.
std::vector<uint8_t> EncodeIco24(const Canvas& canvas, const std::vector<uint8_t>& transparent);

}  // namespace make_resources
