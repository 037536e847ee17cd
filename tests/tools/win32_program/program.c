/* A program of the platform's C API built by veldraw_add_win32_program: its WinMain
   loads a string, a menu and an accelerator table from its script and prints what it
   got. It exits with 0 only when everything is as the script says. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "ids.h"

/* Failed checks are counted rather than ending the run, so one run reports them all; WinMain turns
   a count above zero into exit code 1. */
static int failures = 0;

static void Check(int ok, const char* what) {
  if (!ok) {
    printf("FAILED: %s\n", what);
    ++failures;
  }
}

/* Walks the items by position and calls itself on a submenu with depth + 1, which indents the
   nested items by two more spaces. */
static void PrintMenu(HMENU menu, int depth) {
  int count = GetMenuItemCount(menu);
  int i;
  for (i = 0; i < count; ++i) {
    char text[64];
    MENUITEMINFO info;
    ZeroMemory(&info, sizeof info);
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING | MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU;
    info.dwTypeData = text;
    info.cch = sizeof text;
    /* Keeps text a valid string for printing even if the call below stores nothing in it. */
    text[0] = '\0';
    if (!GetMenuItemInfo(menu, (UINT)i, TRUE, &info)) continue;
    if (info.fType & MFT_SEPARATOR) {
      printf("%*s-\n", depth * 2, "");
    } else if (info.hSubMenu) {
      printf("%*s%s\n", depth * 2, "", text);
      PrintMenu(info.hSubMenu, depth + 1);
    } else {
      printf("%*s%s = %u%s\n", depth * 2, "", text, info.wID, (info.fState & MFS_GRAYED) ? " (grey)" : "");
    }
  }
}

static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  (void)dialog;
  (void)wParam;
  (void)lParam;
  /* TRUE for WM_INITDIALOG lets the system set the default focus; FALSE for other messages leaves
     them to its default handling. */
  return message == WM_INITDIALOG;
}

/* A dialog whose template names a menu gets that menu as its bar, and its client area,
   below the bar, has the template's size in dialog units. */
static void CheckDialogWithMenu(HINSTANCE instance) {
  HWND dialog = CreateDialogParam(instance, MAKEINTRESOURCE(IDD_WITH_MENU), NULL, DialogProc, 0);
  RECT units = {0, 0, 160, 80};
  RECT client;
  Check(dialog != NULL, "the dialog with a menu");
  if (!dialog) return;
  Check(GetMenu(dialog) != NULL && GetMenuItemCount(GetMenu(dialog)) == 2, "the dialog's menu bar");
  /* Dialog units depend on the dialog's font, so the conversion to pixels needs the live window
     and comes before DestroyWindow. */
  MapDialogRect(dialog, &units);
  GetClientRect(dialog, &client);
  printf("dialog client %ldx%ld, template %ldx%ld\n", (long)client.right, (long)client.bottom, (long)units.right,
         (long)units.bottom);
  Check(client.right == units.right && client.bottom == units.bottom, "the dialog's client area below its menu bar");
  DestroyWindow(dialog);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, PSTR commandLine, int show) {
  char text[64];
  HMENU menu;
  HACCEL accel;
  ACCEL entries[8];
  int count;
  int i;
  (void)previous;
  (void)commandLine;
  (void)show;

  Check(LoadString(instance, IDS_GREETING, text, sizeof text) == 27, "the greeting's length");
  printf("string %d: %s\n", IDS_GREETING, text);
  Check(strcmp(text, "Hello from the string table") == 0, "the greeting");
  /* Room for 3 characters leaves 2 for the string and 1 for the terminator. */
  Check(LoadString(instance, IDS_LAST, text, 3) == 2 && strcmp(text, "La") == 0, "a truncated string");
  /* Strings are stored in blocks of 16, so id 2 falls in the same block as IDS_GREETING: the block
     exists, yet an absent entry must still give 0. */
  Check(LoadString(instance, 2, text, sizeof text) == 0, "a missing string");

  menu = LoadMenu(instance, MAKEINTRESOURCE(IDR_MAIN));
  Check(menu != NULL, "the menu");
  if (menu) {
    PrintMenu(menu, 0);
    Check(GetMenuItemCount(menu) == 2, "two popups on the bar");
    Check(GetMenuItemID(GetSubMenu(menu, 0), 2) == IDM_EXIT, "Exit's id");
    /* The menu was never attached to a window, so no window frees it. */
    DestroyMenu(menu);
  }

  accel = LoadAccelerators(instance, MAKEINTRESOURCE(IDR_MAIN));
  Check(accel != NULL, "the accelerators");
  count = accel ? CopyAcceleratorTable(accel, entries, 8) : 0;
  Check(count == 3, "three accelerators");
  for (i = 0; i < count; ++i)
    printf("accelerator %d: flags %d key %d command %d\n", i, entries[i].fVirt, entries[i].key, entries[i].cmd);
  /* Testing count first keeps the entries, which start uninitialised, from being read unless three
     were copied. */
  Check(count == 3 && entries[0].fVirt == (FVIRTKEY | FCONTROL) && entries[0].key == 'O' && entries[0].cmd == IDM_OPEN,
        "Ctrl+O");
  Check(count == 3 && entries[1].fVirt == FVIRTKEY && entries[1].key == VK_F1, "F1");
  /* Without FVIRTKEY the key is a character code: Ctrl+Q is 17, as Q is the 17th letter. */
  Check(count == 3 && entries[2].fVirt == 0 && entries[2].key == 17, "Ctrl+Q as a character");

  CheckDialogWithMenu(instance);

  printf("%s\n", failures == 0 ? "all resources loaded" : "some resources were wrong");
  return failures == 0 ? 0 : 1;
}
