// LoadMenuA and LoadMenuIndirectA: menus built from templates.
//
// A MENU template is a MENUITEMTEMPLATEHEADER (version 0, offset of the items past
// the header) and items of a WORD of MF_ options, the command id (not for popups)
// and a zero-terminated UTF-16 text; MF_POPUP items are followed by their submenu's
// items, and MF_END marks the last item of each level. An item with no text, id 0
// and no popup is a separator, as the resource compiler writes MENUITEM SEPARATOR.
// A MENUEX template is a MENUEX_TEMPLATE_HEADER (version 1, offset, help id) and
// DWORD-aligned MENUEX_TEMPLATE_ITEMs (type, state, id, flags, text; a popup's help
// id and items after it). Texts go to the ANSI code page.
//
// LoadMenuA reads no further than the resource's size and fails on a template that
// runs past it; LoadMenuIndirectA is given no size, so its template must be whole.
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "kernel/codepage.h"
#include "kernel/out_of_memory.h"
#include "win32/kernel.h"
#include "win32/user.h"

namespace {

constexpr DWORD kErrorInvalidData = 13;
constexpr uint16_t kMfEnd = 0x0080;
constexpr uint16_t kMenuExPopup = 0x01;
constexpr uint16_t kMenuExLast = 0x80;
constexpr int kMaxDepth = 64;

class TemplateReader {
 public:
  TemplateReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool U16(uint16_t* out) {
    if (size_ - pos_ < 2) return false;
    *out = static_cast<uint16_t>(data_[pos_] | data_[pos_ + 1] << 8);
    pos_ += 2;
    return true;
  }
  bool U32(uint32_t* out) {
    uint16_t low;
    uint16_t high;
    if (!U16(&low) || !U16(&high)) return false;
    *out = static_cast<uint32_t>(high) << 16 | low;
    return true;
  }
  // A zero-terminated UTF-16 string, in the ANSI code page.
  bool Text(std::string* out) {
    for (;;) {
      uint16_t unit;
      if (!U16(&unit)) return false;
      if (unit == 0) return true;
      if (unit >= 0xD800 && unit <= 0xDBFF) {
        uint16_t low;
        if (!U16(&low)) return false;
        out->push_back('?');
        continue;
      }
      const int ansi = kernel::UnicodeToAnsi(unit);
      out->push_back(ansi < 0 ? '?' : static_cast<char>(ansi));
    }
  }
  bool Skip(size_t count) {
    if (size_ - pos_ < count) return false;
    pos_ += count;
    return true;
  }
  bool AlignTo4() { return Skip((4 - pos_ % 4) % 4); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

bool ReadItems(TemplateReader& reader, HMENU menu, int depth) {
  if (depth > kMaxDepth) return false;
  for (;;) {
    uint16_t options;
    if (!reader.U16(&options)) return false;
    uint16_t id = 0;
    if (!(options & MF_POPUP) && !reader.U16(&id)) return false;
    std::string text;
    if (!reader.Text(&text)) return false;
    const UINT flags = options & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBARBREAK | MF_MENUBREAK |
                                  MFT_RIGHTJUSTIFY | MF_SEPARATOR);
    if (options & MF_POPUP) {
      const HMENU sub = CreatePopupMenu();
      if (!sub) return false;
      if (!ReadItems(reader, sub, depth + 1) ||
          !AppendMenuA(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), text.c_str())) {
        DestroyMenu(sub);
        return false;
      }
    } else if ((options & MF_SEPARATOR) || (id == 0 && text.empty())) {
      if (!AppendMenuA(menu, MF_SEPARATOR | (flags & (MF_MENUBARBREAK | MF_MENUBREAK)), 0, nullptr)) return false;
    } else if (!AppendMenuA(menu, flags, id, text.c_str())) {
      return false;
    }
    if (options & kMfEnd) return true;
  }
}

bool ReadItemsEx(TemplateReader& reader, HMENU menu, int depth) {
  if (depth > kMaxDepth) return false;
  for (;;) {
    uint32_t type;
    uint32_t state;
    uint32_t id;
    uint16_t flags;
    std::string text;
    if (!reader.AlignTo4() || !reader.U32(&type) || !reader.U32(&state) || !reader.U32(&id) || !reader.U16(&flags) ||
        !reader.Text(&text)) {
      return false;
    }
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID;
    info.fType = type;
    info.fState = state;
    info.wID = id;
    if (!(type & (MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW))) {
      info.fMask |= MIIM_STRING;
      info.dwTypeData = text.data();
    }
    HMENU sub = nullptr;
    if (flags & kMenuExPopup) {
      uint32_t helpId;
      if (!reader.AlignTo4() || !reader.U32(&helpId)) return false;
      sub = CreatePopupMenu();
      if (!sub) return false;
      if (!ReadItemsEx(reader, sub, depth + 1)) {
        DestroyMenu(sub);
        return false;
      }
      info.fMask |= MIIM_SUBMENU;
      info.hSubMenu = sub;
    }
    if (!InsertMenuItemA(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &info)) {
      if (sub) DestroyMenu(sub);
      return false;
    }
    if (flags & kMenuExLast) return true;
  }
}

HMENU MenuFromTemplate(const uint8_t* data, size_t size) {
  TemplateReader reader(data, size);
  uint16_t version;
  uint16_t offset;
  if (!reader.U16(&version) || !reader.U16(&offset) || version > 1 || !reader.Skip(offset)) {
    SetLastError(kErrorInvalidData);
    return nullptr;
  }
  const HMENU menu = CreateMenu();
  if (!menu) return nullptr;
  const bool ok = version == 0 ? ReadItems(reader, menu, 0) : ReadItemsEx(reader, menu, 0);
  if (!ok) {
    DestroyMenu(menu);
    SetLastError(kErrorInvalidData);
    return nullptr;
  }
  return menu;
}

}  // namespace

HMENU LoadMenuA(HINSTANCE hInstance, LPCSTR lpMenuName) try {
  if (!lpMenuName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const HRSRC info = FindResourceA(hInstance, lpMenuName, RT_MENU);
  if (!info) return nullptr;
  const HGLOBAL data = LoadResource(hInstance, info);
  const void* bytes = data ? LockResource(data) : nullptr;
  if (!bytes) return nullptr;
  return MenuFromTemplate(static_cast<const uint8_t*>(bytes), SizeofResource(hInstance, info));
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

HMENU LoadMenuIndirectA(const void* lpMenuTemplate) try {
  if (!lpMenuTemplate) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return MenuFromTemplate(static_cast<const uint8_t*>(lpMenuTemplate), std::numeric_limits<size_t>::max() / 2);
}
W32_CATCH_OUT_OF_MEMORY(nullptr)
