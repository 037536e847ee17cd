/* A C program of the platform's kind: it starts at WinMain and prints what it was
   given, using the unsuffixed names and the helper macros of the headers. */
#include <stdio.h>
#include <tchar.h>
#include <windows.h>
#include <windowsx.h>

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, PSTR szCmdLine, int iCmdShow) {
  TCHAR line[256];
  LPARAM point = MAKELPARAM(-3, 40);
  ZeroMemory(line, sizeof line);
  CopyMemory(line, szCmdLine,
             (size_t)lstrlen(szCmdLine) < sizeof line - 1 ? (size_t)lstrlen(szCmdLine) : sizeof line - 1);
  if (GET_X_LPARAM(point) != -3 || GET_Y_LPARAM(point) != 40 || LOWORD(MAKELONG(5, 6)) != 5) return 1;
  printf("instance %s\n", hInstance == GetModuleHandle(NULL) ? "ok" : "wrong");
  printf("previous %s\n", hPrevInstance == NULL ? "null" : "set");
  printf("show %d\n", iCmdShow);
  _tprintf(TEXT("line [%s]\n"), line);
  return 7;
}
