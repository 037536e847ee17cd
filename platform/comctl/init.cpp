// InitCommonControls and InitCommonControlsEx: registration of the common control
// classes. None of them exists before the first call; every call after the first
// finds the classes in place and changes nothing.
#include "comctl/comctl.h"
#include "kernel/out_of_memory.h"

namespace {

struct ClassGroup {
  DWORD flags;  // ICC_* bits that ask for the group
  bool (*registrar)();
};

// Which classes each ICC_* bit brings. The bits for classes this library does not
// have (hot keys, animation, rebars and the rest) register nothing.
constexpr ClassGroup kGroups[] = {
    {ICC_LISTVIEW_CLASSES, comctl::RegisterListViewClass},
    {ICC_LISTVIEW_CLASSES, comctl::RegisterHeaderClass},
    {ICC_TREEVIEW_CLASSES, comctl::RegisterTreeViewClass},
    {ICC_TREEVIEW_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES, comctl::RegisterTooltipClass},
    {ICC_BAR_CLASSES, comctl::RegisterToolbarClass},
    {ICC_BAR_CLASSES, comctl::RegisterStatusClass},
    {ICC_BAR_CLASSES, comctl::RegisterTrackbarClass},
    {ICC_TAB_CLASSES, comctl::RegisterTabClass},
    {ICC_UPDOWN_CLASS, comctl::RegisterUpDownClass},
    {ICC_PROGRESS_CLASS, comctl::RegisterProgressClass},
    {ICC_DATE_CLASSES, comctl::RegisterDateTimeClass},
};

// Registers every group asked for; on a failure, the first one's error stays set.
bool RegisterGroups(DWORD flags) {
  bool ok = true;
  DWORD firstError = ERROR_SUCCESS;
  for (const ClassGroup& group : kGroups) {
    if (!(group.flags & flags) || group.registrar()) continue;
    if (ok) firstError = GetLastError();
    ok = false;
  }
  if (!ok) SetLastError(firstError);
  return ok;
}

}  // namespace

void InitCommonControls(void) {
  // It reports nothing: without memory for them, the classes are simply missing.
  try {
    RegisterGroups(~DWORD{0});
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  } catch (const std::length_error&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  }
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce) try {
  if (!picce || picce->dwSize != sizeof(INITCOMMONCONTROLSEX)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return RegisterGroups(picce->dwICC) ? TRUE : FALSE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)
