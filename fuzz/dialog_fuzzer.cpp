// Dialog templates on arbitrary bytes: the reader, and behind CreateDialogParamA as
// the program's RT_DIALOG resource of exactly that size.
//
// The reader never reads past the input (ASan sees to it); what it accepts has the
// item count the header gives and predefined class names for ordinals; creating the
// dialog either fails or makes a window that DestroyWindow takes back, leaving no
// window behind.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kernel/resource_table.h"
#include "user/dialog_template.h"
#include "w32x/check.h"
#include "w32x/testing.h"
#include "win32.h"

namespace {

INT_PTR CALLBACK Proc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  w32x::UseHeadlessTesting();
  // A copy of exactly the input's size, so that a read past it is caught.
  std::vector<uint8_t> bytes(data, data + size);
  user::dialogs::DialogTemplate read;
  const bool ok = user::dialogs::ReadDialogTemplate(bytes.data(), bytes.size(), &read);
  if (!ok) return 0;
  for (const user::dialogs::DialogItem& item : read.items) VELDRAW_CHECK(!item.className.empty());
  // Creating thousands of controls tells nothing more than creating a few. A top-level
  // window has a surface of its own size: a template asking for tens of thousands of
  // pixels would test that allocation, not the dialog manager. Dialog units are the
  // font's: a font of hundreds of points makes even 1024 of them that large.
  if (read.items.size() > 16 || read.cx < 0 || read.cy < 0 || read.cx > 1024 || read.cy > 1024) return 0;
  if (read.pointSize < 0 || read.pointSize > 72) return 0;

  const kernel::ResourceEntry entry{nullptr, 5, nullptr, 1, bytes.data(), static_cast<uint32_t>(bytes.size())};
  kernel::RegisterResources(&entry, 1);
  const HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1), nullptr, Proc, 0);
  if (dialog) {
    w32x::PumpUntilIdle();
    if (IsWindow(dialog)) VELDRAW_CHECK(DestroyWindow(dialog));
  }
  kernel::UnregisterResources(&entry);
  for (HWND top : w32x::FindTopLevelWindows()) DestroyWindow(top);
  w32x::PumpUntilIdle();
  VELDRAW_CHECK(w32x::FindTopLevelWindows().empty());
  return 0;
}
