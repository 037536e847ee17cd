// The rich edit class, "RichEdit20A", registered when a program loads "RICHED20.DLL".
//
// It is the edit engine in its rich variant (see EditProc): a paragraph break is one
// character (CR) inside the control and CR LF in the text it hands out, the field has
// its own background colour (EM_SETBKGNDCOLOR) instead of asking the parent, and
// EN_CHANGE, EN_UPDATE and the scroll notifications go out only when the event mask
// asks for them. On top come the character-range messages. ES_SUNKEN is accepted and
// leaves the look to WS_EX_CLIENTEDGE.
#include <algorithm>

#include "user/controls/controls.h"
#include "user/controls/std_controls.h"
#include "w32x/libraries.h"
#include "win32/commctrl.h"

namespace user::controls {
namespace {

constexpr LPARAM kZeroLimit = 64000;

LRESULT CALLBACK RichEditProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case EM_EXGETSEL: {
      auto* range = reinterpret_cast<CHARRANGE*>(lparam);
      if (!range) return 0;
      DWORD start = 0, end = 0;
      EditProc(window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end), true);
      range->cpMin = static_cast<LONG>(start);
      range->cpMax = static_cast<LONG>(end);
      return 0;
    }
    case EM_EXSETSEL: {
      const auto* range = reinterpret_cast<const CHARRANGE*>(lparam);
      if (!range) return 0;
      // cpMin -1 removes the selection; cpMax -1 reaches the end of the text.
      EditProc(window, EM_SETSEL, static_cast<WPARAM>(range->cpMin), static_cast<LPARAM>(range->cpMax), true);
      DWORD start = 0, end = 0;
      EditProc(window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end), true);
      return static_cast<LRESULT>(end);
    }
    case EM_EXLIMITTEXT:
      return EditProc(window, EM_LIMITTEXT, static_cast<WPARAM>(lparam > 0 ? lparam : kZeroLimit), 0, true);
    default:
      return EditProc(window, message, wparam, lparam, true);
  }
}

void RegisterRichEditClass() { RegisterControlClass(RICHEDIT_CLASSA, RichEditProc, CS_DBLCLKS, IDC_IBEAM); }

}  // namespace

void RegisterRichEditLibrary() { w32x::RegisterBuiltinLibrary("RICHED20.DLL", RegisterRichEditClass); }

namespace {

// The library must be loadable before the window system first looks up a class (a
// program may load it first thing), so it is also made known when the process starts.
const bool kLibraryKnown = (RegisterRichEditLibrary(), true);

}  // namespace

}  // namespace user::controls
