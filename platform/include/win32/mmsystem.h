// winmm: the multimedia timer.
#pragma once

#include "win32/base.h"

// Declares timers that call back after a delay or periodically, a millisecond clock and sound
// playback; the identifier from timeSetEvent is what timeKillEvent takes.
W32_BEGIN_EXTERN_C

typedef UINT MMRESULT;
typedef void (*LPTIMECALLBACK)(UINT uTimerID, UINT uMsg, DWORD_PTR dwUser, DWORD_PTR dw1, DWORD_PTR dw2);

#define TIME_ONESHOT 0x0000
#define TIME_PERIODIC 0x0001
#define TIME_CALLBACK_FUNCTION 0x0000
#define TIME_CALLBACK_EVENT_SET 0x0010
#define TIME_CALLBACK_EVENT_PULSE 0x0020
#define TIME_KILL_SYNCHRONOUS 0x0100

#define MMSYSERR_NOERROR 0
#define MMSYSERR_ERROR 1
#define MMSYSERR_INVALPARAM 11
#define TIMERR_NOERROR 0
#define TIMERR_NOCANDO 97

typedef struct timecaps_tag {
  UINT wPeriodMin;
  UINT wPeriodMax;
} TIMECAPS, *LPTIMECAPS;

// Returns 0 on failure, not an error code. A periodic timer runs until it is killed.
MMRESULT timeSetEvent(UINT uDelay, UINT uResolution, LPTIMECALLBACK lpTimeProc, DWORD_PTR dwUser, UINT fuEvent);
MMRESULT timeKillEvent(UINT uTimerID);
MMRESULT timeGetDevCaps(LPTIMECAPS ptc, UINT cbtc);
// Wraps to 0 after 2^32 milliseconds, so compare times by unsigned difference.
DWORD timeGetTime(void);

// PlaySoundA's flags.
#define SND_SYNC 0x0000
#define SND_ASYNC 0x0001
#define SND_NODEFAULT 0x0002
#define SND_MEMORY 0x0004
#define SND_LOOP 0x0008
#define SND_NOSTOP 0x0010
#define SND_PURGE 0x0040
#define SND_NOWAIT 0x00002000L
#define SND_FILENAME 0x00020000L
// Includes the SND_MEMORY bit, so test for the whole value.
#define SND_RESOURCE 0x00040004L
BOOL PlaySoundA(LPCSTR pszSound, HMODULE hmod, DWORD fdwSound);

W32_END_EXTERN_C
