// InitCommonControls and InitCommonControlsEx: registration of the common control
// classes. None of them exists before the first call; every call after the first
// finds the classes in place and changes nothing.
#include "comctl/comctl.h"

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

bool RegisterGroups(DWORD flags) {
  bool ok = true;
  for (const ClassGroup& group : kGroups) {
    if (group.flags & flags) ok = group.registrar() && ok;
  }
  return ok;
}

}  // namespace

void InitCommonControls(void) { RegisterGroups(~DWORD{0}); }

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce) {
  if (!picce || picce->dwSize != sizeof(INITCOMMONCONTROLSEX)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return RegisterGroups(picce->dwICC) ? TRUE : FALSE;
}
