// Little-endian byte building for the binary resource formats, and the conversion of
// script strings to the UTF-16 that the platform's templates hold.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rescomp {

// A name or an ordinal as templates store it (sz_Or_Ord): nothing (one zero word),
// 0xFFFF and a 16-bit ordinal, or a zero-terminated UTF-16 string.
struct TextOrOrdinal {
  bool ordinal = false;
  uint16_t value = 0;
  std::u16string text;
};

class ByteWriter {
 public:
  void U8(uint32_t v) { bytes_.push_back(static_cast<uint8_t>(v)); }
  void U16(uint32_t v) {
    U8(v & 0xFF);
    U8((v >> 8) & 0xFF);
  }
  void U32(uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
  // Zero padding up to the next multiple of four from the start.
  void Align4() {
    while (bytes_.size() % 4 != 0) U8(0);
  }
  void Utf16(const std::u16string& text, bool terminate = true) {
    for (char16_t c : text) U16(c);
    if (terminate) U16(0);
  }
  void TextOrOrd(const TextOrOrdinal& value) {
    if (value.ordinal) {
      U16(0xFFFF);
      U16(value.value);
    } else {
      Utf16(value.text);
    }
  }
  void Append(const std::vector<uint8_t>& more) { bytes_.insert(bytes_.end(), more.begin(), more.end()); }
  void PatchU16(size_t offset, uint32_t v) {
    bytes_[offset] = static_cast<uint8_t>(v & 0xFF);
    bytes_[offset + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
  }
  size_t size() const { return bytes_.size(); }
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// A script string as UTF-16: its bytes taken in the ANSI code page, or as UTF-8 when
// the script said #pragma code_page(65001). Malformed UTF-8 becomes U+FFFD.
std::u16string ToUtf16(const std::string& bytes, bool utf8);

// A script string in the ANSI code page (characters it lacks become '?').
std::string ToAnsi(const std::string& bytes, bool utf8);

}  // namespace rescomp
