// kernel32: process, time, global memory, libraries and resources.
#pragma once

#include <string.h>

#include "win32/base.h"

// Memory helpers of the platform's headers, over the C library.
#define MoveMemory(destination, source, length) memmove((destination), (source), (length))
// Becomes memcpy, so the two blocks must not overlap; MoveMemory is the one for overlapping
// ranges.
#define CopyMemory(destination, source, length) memcpy((destination), (source), (length))
// The length comes before the fill value, the other way round from memset, and the macro swaps
// them.
#define FillMemory(destination, length, fill) memset((destination), (fill), (length))
#define ZeroMemory(destination, length) memset((destination), 0, (length))
#define RtlMoveMemory MoveMemory
#define RtlCopyMemory CopyMemory
#define RtlFillMemory FillMemory
#define RtlZeroMemory ZeroMemory

W32_BEGIN_EXTERN_C

#define STD_INPUT_HANDLE ((DWORD)-10)
#define STD_OUTPUT_HANDLE ((DWORD)-11)
#define STD_ERROR_HANDLE ((DWORD)-12)

#define INFINITE 0xFFFFFFFF

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_LOWER 0x1000
#define GMEM_NOT_BANKED 0x1000
#define GMEM_DDESHARE 0x2000
#define GMEM_SHARE 0x2000
#define GMEM_NOTIFY 0x4000
// GlobalFlags results.
#define GMEM_LOCKCOUNT 0x00FF
#define GMEM_DISCARDED 0x4000
#define GMEM_INVALID_HANDLE 0x8000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

#define RT_CURSOR MAKEINTRESOURCEA(1)
#define RT_BITMAP MAKEINTRESOURCEA(2)
#define RT_ICON MAKEINTRESOURCEA(3)
#define RT_MENU MAKEINTRESOURCEA(4)
#define RT_DIALOG MAKEINTRESOURCEA(5)
#define RT_STRING MAKEINTRESOURCEA(6)
#define RT_RCDATA MAKEINTRESOURCEA(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCEA(12)
#define RT_GROUP_ICON MAKEINTRESOURCEA(14)

#define ERROR_SUCCESS 0
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_INVALID_HANDLE 6
#define ERROR_INVALID_PARAMETER 87
#define ERROR_DISCARDED 157
#define ERROR_NOT_LOCKED 158
#define ERROR_MOD_NOT_FOUND 126
#define ERROR_PROC_NOT_FOUND 127
#define ERROR_RESOURCE_DATA_NOT_FOUND 1812
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814
#define ERROR_INVALID_WINDOW_HANDLE 1400
#define ERROR_CLASS_ALREADY_EXISTS 1410
#define ERROR_CANNOT_FIND_WND_CLASS 1407
// Errors of the window system.
#define ERROR_ACCESS_DENIED 5
#define ERROR_INVALID_FLAGS 1004
#define ERROR_MESSAGE_SYNC_ONLY 1159
#define ERROR_INVALID_MENU_HANDLE 1401
#define ERROR_TLW_WITH_WSCHILD 1406
#define ERROR_WINDOW_OF_OTHER_THREAD 1408
#define ERROR_CLASS_DOES_NOT_EXIST 1411
#define ERROR_CLASS_HAS_WINDOWS 1412
#define ERROR_INVALID_INDEX 1413
#define ERROR_CONTROL_ID_NOT_FOUND 1421
#define ERROR_DC_NOT_FOUND 1425
#define ERROR_CHILD_WINDOW_MENU 1436
#define ERROR_NO_SYSTEM_RESOURCES 1450

DECLARE_HANDLE(HRSRC);

// Process.
HMODULE GetModuleHandleA(LPCSTR lpModuleName);
LPSTR GetCommandLineA(void);
HANDLE GetStdHandle(DWORD nStdHandle);
W32_NORETURN void ExitProcess(UINT uExitCode);
DWORD GetCurrentThreadId(void);
// The code belongs to the calling thread and later calls may replace it, so read it right after
// the failing call.
DWORD GetLastError(void);
void SetLastError(DWORD dwErrCode);

// Time.
DWORD GetTickCount(void);
void Sleep(DWORD dwMilliseconds);
// The wall-clock date and time: in the local time zone, and in UTC.
void GetLocalTime(LPSYSTEMTIME lpSystemTime);
void GetSystemTime(LPSYSTEMTIME lpSystemTime);

// Global memory.
HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes);
// With GMEM_MODIFY only the attributes change and dwBytes is ignored. Otherwise keep the old
// handle until the result is known: on failure it returns null and the old block stays valid.
HGLOBAL GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags);
SIZE_T GlobalSize(HGLOBAL hMem);
// A moveable block has an address only while locked; each lock needs its own GlobalUnlock.
LPVOID GlobalLock(HGLOBAL hMem);
// Returns zero both on failure and when the last lock is released; GetLastError then tells them
// apart, being ERROR_SUCCESS after a normal release.
BOOL GlobalUnlock(HGLOBAL hMem);
// Success is null; a failure returns hMem itself.
HGLOBAL GlobalFree(HGLOBAL hMem);
// The lock count is the low byte: 0x0102 & GMEM_LOCKCOUNT is 2 locks. Check for
// GMEM_INVALID_HANDLE first.
UINT GlobalFlags(HGLOBAL hMem);

// Libraries.
HMODULE LoadLibraryA(LPCSTR lpLibFileName);
// Drops one reference; addresses from GetProcAddress are void once the module is unloaded.
BOOL FreeLibrary(HMODULE hLibModule);
FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);

// Resources of a module (the executable's embedded resources).
HRSRC FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType);
HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
// Gives a pointer to read-only data with no matching unlock; its length comes from SizeofResource.
LPVOID LockResource(HGLOBAL hResData);
DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo);

// Strings of the ANSI code page.
int lstrlenA(LPCSTR lpString);
LPSTR lstrcpyA(LPSTR lpString1, LPCSTR lpString2);
// iMaxLength includes the terminator, so 4 copies at most three characters and cuts the rest.
LPSTR lstrcpynA(LPSTR lpString1, LPCSTR lpString2, int iMaxLength);
LPSTR lstrcatA(LPSTR lpString1, LPCSTR lpString2);
int lstrcmpA(LPCSTR lpString1, LPCSTR lpString2);
int lstrcmpiA(LPCSTR lpString1, LPCSTR lpString2);

W32_END_EXTERN_C
