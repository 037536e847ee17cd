/*
 * Sets up the window class behind the program's windows; registration must follow the setting of
 * AppInstance and precede CreateControlWindow, which falls back on AppClassName and gives each
 * window DefaultFont.
 */
#include "core/app_class.h"

#include "controls/window_creation.h"
#include "core/process_context.h"
#include "core/window_proc.h"

const char AppClassName[13] = "Velnorix5743";

WNDCLASSEXA ClassRecord = {
    sizeof(WNDCLASSEXA),
    CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS,  // 0x0B; CS_DBLCLKS brings the double-click messages
    nullptr,
    0,
    0,
    nullptr,
    nullptr,
    nullptr,
    reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_BTNFACE + 1)),  // 16, a colour index
    nullptr,
    nullptr,
    nullptr,
};
// CS_VREDRAW is 1, CS_HREDRAW 2 and CS_DBLCLKS 8, which together make 11.
static_assert((CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS) == 0x0B);

void RegisterAppClass(WNDCLASSEXA& record, LPCSTR iconName) {
  record.lpfnWndProc = AppWindowProc;
  record.hInstance = AppInstance;
  record.lpszClassName = AppClassName;
  AppIcon = LoadIconA(AppInstance, iconName);
  record.hIcon = AppIcon;
  record.hIconSm = AppIcon;
  record.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  RegisterClassExA(&record);
  // A stock object belongs to the system, so DefaultFont needs no DeleteObject.
  DefaultFont = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
}
