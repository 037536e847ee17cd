// Reading dialog templates. Both forms are sequences of little-endian WORDs and DWORDs:
// the header, the menu, class and title fields, the font when DS_SETFONT is set, then
// each item starting on a DWORD boundary with its class, title and creation data.
// DLGTEMPLATEEX is told apart by its first two WORDs, 1 and 0xFFFF.
#include "user/dialog_template.h"

#include <cstring>

#include "kernel/codepage.h"

namespace user::dialogs {
namespace {

class Reader {
 public:
  Reader(const uint8_t* base, size_t size) : base_(base), size_(size) {}

  bool Word(uint16_t* value) {
    if (pos_ > size_ || size_ - pos_ < 2) return false;
    *value = static_cast<uint16_t>(base_[pos_] | (base_[pos_ + 1] << 8));
    pos_ += 2;
    return true;
  }
  bool Dword(DWORD* value) {
    uint16_t low = 0, high = 0;
    if (!Word(&low) || !Word(&high)) return false;
    *value = static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16);
    return true;
  }
  bool Short(int* value) {
    uint16_t word = 0;
    if (!Word(&word)) return false;
    *value = static_cast<int16_t>(word);
    return true;
  }
  bool Byte(uint8_t* value) {
    if (pos_ >= size_) return false;
    *value = base_[pos_++];
    return true;
  }
  // A NUL-terminated UTF-16 string, converted to the ANSI code page.
  bool String(std::string* text) {
    text->clear();
    for (;;) {
      uint16_t unit = 0;
      if (!Word(&unit)) return false;
      if (unit == 0) return true;
      char32_t codePoint = unit;
      if (unit >= 0xD800 && unit < 0xDC00) {
        uint16_t low = 0;
        if (!Word(&low) || low < 0xDC00 || low >= 0xE000) return false;
        codePoint = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (low - 0xDC00);
      }
      const int ansi = kernel::UnicodeToAnsi(codePoint);
      text->push_back(static_cast<char>(ansi < 0 ? '?' : ansi));
    }
  }
  // sz_Or_Ord: 0x0000 for none, 0xFFFF and an ordinal, or a string.
  bool NameField(NameOrOrdinal* field) {
    uint16_t first = 0;
    if (!Word(&first)) return false;
    *field = NameOrOrdinal{};
    if (first == 0) return true;
    if (first == 0xFFFF) {
      field->isOrdinal = true;
      return Word(&field->ordinal);
    }
    pos_ -= 2;
    return String(&field->text);
  }
  bool Bytes(size_t count, std::vector<uint8_t>* out) {
    if (pos_ > size_ || size_ - pos_ < count) return false;
    out->insert(out->end(), base_ + pos_, base_ + pos_ + count);
    pos_ += count;
    return true;
  }
  // Items begin on a DWORD boundary of the template.
  bool AlignDword() {
    const size_t aligned = (pos_ + 3) & ~static_cast<size_t>(3);
    if (aligned > size_) return false;
    pos_ = aligned;
    return true;
  }

 private:
  const uint8_t* base_;
  size_t size_;
  size_t pos_ = 0;
};

// The predefined classes a template names by ordinal.
const char* ClassOfOrdinal(uint16_t ordinal) {
  switch (ordinal) {
    case 0x0080:
      return "BUTTON";
    case 0x0081:
      return "EDIT";
    case 0x0082:
      return "STATIC";
    case 0x0083:
      return "LISTBOX";
    case 0x0084:
      return "SCROLLBAR";
    case 0x0085:
      return "COMBOBOX";
    default:
      return nullptr;
  }
}

bool ReadItem(Reader& in, bool extended, DialogItem* item) {
  if (!in.AlignDword()) return false;
  if (extended) {
    if (!in.Dword(&item->helpId) || !in.Dword(&item->exStyle) || !in.Dword(&item->style)) return false;
  } else if (!in.Dword(&item->style) || !in.Dword(&item->exStyle)) {
    return false;
  }
  if (!in.Short(&item->x) || !in.Short(&item->y) || !in.Short(&item->cx) || !in.Short(&item->cy)) return false;
  if (extended) {
    if (!in.Dword(&item->id)) return false;
  } else {
    uint16_t id = 0;
    if (!in.Word(&id)) return false;
    item->id = id;
  }
  NameOrOrdinal cls;
  if (!in.NameField(&cls) || cls.Empty()) return false;
  if (cls.isOrdinal) {
    const char* name = ClassOfOrdinal(cls.ordinal);
    if (!name) return false;
    item->className = name;
  } else {
    item->className = cls.text;
  }
  if (!in.NameField(&item->title)) return false;
  uint16_t extra = 0;
  if (!in.Word(&extra)) return false;
  if (extra == 0) return true;
  // The classic size counts its own WORD; the extended one only the bytes after it.
  const size_t dataBytes = extended ? extra : (extra >= 2 ? extra - 2u : 0u);
  const size_t total = dataBytes + 2;
  item->creationData = {static_cast<uint8_t>(total & 0xFF), static_cast<uint8_t>(total >> 8)};
  return in.Bytes(dataBytes, &item->creationData);
}

}  // namespace

bool ReadDialogTemplate(const void* data, size_t size, DialogTemplate* out) {
  if (!data || !out) return false;
  Reader in(static_cast<const uint8_t*>(data), size);
  *out = DialogTemplate{};
  uint16_t first = 0, second = 0;
  if (!in.Word(&first) || !in.Word(&second)) return false;
  out->extended = first == 1 && second == 0xFFFF;
  uint16_t count = 0;
  if (out->extended) {
    if (!in.Dword(&out->helpId) || !in.Dword(&out->exStyle) || !in.Dword(&out->style)) return false;
  } else {
    out->style = static_cast<DWORD>(first) | (static_cast<DWORD>(second) << 16);
    if (!in.Dword(&out->exStyle)) return false;
  }
  if (!in.Word(&count)) return false;
  if (!in.Short(&out->x) || !in.Short(&out->y) || !in.Short(&out->cx) || !in.Short(&out->cy)) return false;
  if (!in.NameField(&out->menu) || !in.NameField(&out->className) || !in.String(&out->title)) return false;
  if (out->style & DS_SETFONT) {
    out->hasFont = true;
    uint16_t points = 0;
    if (!in.Word(&points)) return false;
    out->pointSize = points;
    if (out->extended) {
      uint16_t weight = 0;
      uint8_t italic = 0;
      if (!in.Word(&weight) || !in.Byte(&italic) || !in.Byte(&out->charset)) return false;
      out->weight = weight;
      out->italic = italic != 0;
    }
    if (!in.String(&out->faceName)) return false;
  }
  out->items.resize(count);
  for (DialogItem& item : out->items) {
    if (!ReadItem(in, out->extended, &item)) return false;
  }
  return true;
}

}  // namespace user::dialogs
