// The clipboard: OpenClipboard and the calls on the data it holds.
//
// The process keeps the memory objects that SetClipboardData hands over, in the order
// they were set, and frees them when the clipboard is emptied or replaced. CF_TEXT goes
// on to the host's clipboard as well, so other programs see it, and text that another
// program put there is offered as CF_TEXT in a memory object of the clipboard's own.
// When the host's text is no longer the one this process gave it, someone else took
// the clipboard: the process's objects are freed and it has no owner any more.
//
// Choices where the documentation is silent:
// - Only the formats set are listed; none is converted into another.
// - SetClipboardData with no memory object (delayed rendering) fails with
//   ERROR_INVALID_PARAMETER: no WM_RENDERFORMAT is ever sent.
// - A window destroyed while it has the clipboard open leaves it closed.
// - The CF_TEXT object that GetClipboardData gives for another program's text stays
//   valid until the clipboard is emptied or GetClipboardData makes the next one.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "kernel/out_of_memory.h"
#include "user/window_system.h"
#include "win32/kernel.h"
#include "win32/user.h"

namespace user {
namespace {

struct ClipboardState {
  bool open = false;
  HWND opener = nullptr;
  // Opened with no window and then emptied: the clipboard has no owner to set data.
  bool ownerless = false;
  HWND owner = nullptr;
  std::vector<std::pair<UINT, HGLOBAL>> formats;  // set by this process, in order
  bool textOnHost = false;                        // the host holds our CF_TEXT, given as hostText
  std::string hostText;
  HGLOBAL fetched = nullptr;  // another program's text, as a memory object
};

ClipboardState& Clipboard() {
  (void)Sys();  // the clipboard, like the windows, belongs to the GUI thread
  static ClipboardState state;
  return state;
}

bool IsOpen(ClipboardState& c) {
  if (c.open && c.opener && !IsWindow(c.opener)) c.open = false;
  return c.open;
}

bool CheckOpen(ClipboardState& c) {
  if (IsOpen(c)) return true;
  SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
  return false;
}

void FreeData(ClipboardState& c) {
  for (auto& [format, memory] : c.formats) GlobalFree(memory);
  c.formats.clear();
  c.textOnHost = false;
  c.hostText.clear();
  GlobalFree(c.fetched);
  c.fetched = nullptr;
}

// Another program's copy replaces everything this process set.
void FollowHost(ClipboardState& c) {
  if (!c.textOnHost) return;
  std::string text;
  if (Sys().host->GetClipboardText(&text) && text == c.hostText) return;
  FreeData(c);
  c.owner = nullptr;
}

HGLOBAL Find(const ClipboardState& c, UINT format) {
  for (const auto& [f, memory] : c.formats) {
    if (f == format) return memory;
  }
  return nullptr;
}

// Whether the host offers text that is not our own CF_TEXT.
bool HostOffersText(const ClipboardState& c) {
  if (Find(c, CF_TEXT)) return false;
  std::string text;
  return Sys().host->GetClipboardText(&text);
}

// The text of a CF_TEXT object: up to its first NUL, never past its size.
std::string TextOf(HGLOBAL memory) {
  const SIZE_T size = GlobalSize(memory);
  const char* bytes = static_cast<const char*>(GlobalLock(memory));
  if (!bytes) return {};
  const char* end = static_cast<const char*>(std::memchr(bytes, '\0', size));
  std::string text(bytes, end ? end : bytes + size);
  GlobalUnlock(memory);
  return text;
}

}  // namespace
}  // namespace user

using namespace user;

BOOL OpenClipboard(HWND hWndNewOwner) {
  ClipboardState& c = Clipboard();
  if (hWndNewOwner && !CheckWindow(hWndNewOwner)) return FALSE;
  if (IsOpen(c) && c.opener != hWndNewOwner) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (!c.open) c.ownerless = false;
  c.open = true;
  c.opener = hWndNewOwner;
  return TRUE;
}

BOOL CloseClipboard(void) {
  ClipboardState& c = Clipboard();
  if (!CheckOpen(c)) return FALSE;
  c.open = false;
  c.opener = nullptr;
  return TRUE;
}

BOOL EmptyClipboard(void) {
  ClipboardState& c = Clipboard();
  if (!CheckOpen(c)) return FALSE;
  FollowHost(c);
  const HWND previous = c.owner;
  FreeData(c);
  Sys().host->SetClipboardText({});
  c.owner = c.opener;
  c.ownerless = c.opener == nullptr;
  // The previous owner learns that its data is gone; it may run any code.
  if (previous && IsWindow(previous)) SendMessageA(previous, WM_DESTROYCLIPBOARD, 0, 0);
  return TRUE;
}

HANDLE SetClipboardData(UINT uFormat, HANDLE hMem) try {
  ClipboardState& c = Clipboard();
  if (!CheckOpen(c)) return nullptr;
  if (c.ownerless) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  if (uFormat == 0 || !hMem || GlobalFlags(hMem) == GMEM_INVALID_HANDLE) {
    SetLastError(hMem && uFormat ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  FollowHost(c);
  std::string text;
  if (uFormat == CF_TEXT) text = TextOf(hMem);
  auto it = std::find_if(c.formats.begin(), c.formats.end(), [&](const auto& f) { return f.first == uFormat; });
  if (it == c.formats.end()) {
    c.formats.emplace_back(uFormat, hMem);
  } else if (it->second != hMem) {
    GlobalFree(it->second);
    it->second = hMem;
  }
  if (uFormat == CF_TEXT) {
    c.textOnHost = Sys().host->SetClipboardText(text);
    c.hostText = c.textOnHost ? std::move(text) : std::string();
  }
  return hMem;
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

HANDLE GetClipboardData(UINT uFormat) try {
  ClipboardState& c = Clipboard();
  if (!CheckOpen(c)) return nullptr;
  FollowHost(c);
  if (HGLOBAL memory = Find(c, uFormat)) return memory;
  std::string text;
  if (uFormat != CF_TEXT || !Sys().host->GetClipboardText(&text)) {
    SetLastError(ERROR_SUCCESS);
    return nullptr;
  }
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  char* bytes = memory ? static_cast<char*>(GlobalLock(memory)) : nullptr;
  if (!bytes) {
    GlobalFree(memory);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::memcpy(bytes, text.c_str(), text.size() + 1);
  GlobalUnlock(memory);
  GlobalFree(c.fetched);
  c.fetched = memory;
  return memory;
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

BOOL IsClipboardFormatAvailable(UINT format) try {
  ClipboardState& c = Clipboard();
  FollowHost(c);
  if (Find(c, format)) return TRUE;
  return format == CF_TEXT && HostOffersText(c);
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

int CountClipboardFormats(void) try {
  ClipboardState& c = Clipboard();
  FollowHost(c);
  return static_cast<int>(c.formats.size()) + (HostOffersText(c) ? 1 : 0);
}
W32_CATCH_OUT_OF_MEMORY(0)

UINT EnumClipboardFormats(UINT format) try {
  ClipboardState& c = Clipboard();
  if (!CheckOpen(c)) return 0;
  FollowHost(c);
  std::vector<UINT> all;
  for (const auto& f : c.formats) all.push_back(f.first);
  if (HostOffersText(c)) all.push_back(CF_TEXT);
  SetLastError(ERROR_SUCCESS);
  if (format == 0) return all.empty() ? 0 : all.front();
  auto it = std::find(all.begin(), all.end(), format);
  if (it == all.end() || ++it == all.end()) return 0;
  return *it;
}
W32_CATCH_OUT_OF_MEMORY(0)

HWND GetClipboardOwner(void) try {
  ClipboardState& c = Clipboard();
  FollowHost(c);
  if (c.owner && !IsWindow(c.owner)) c.owner = nullptr;
  return c.owner;
}
W32_CATCH_OUT_OF_MEMORY(nullptr)
