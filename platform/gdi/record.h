// The recording of the calls that DCs receive (w32x/gdi_debug.h describes the
// format). Each GDI entry point that takes a DC adds its line once the DC handle has
// been found valid; object creation and deletion add theirs to every recording that
// runs.
#pragma once

#include <string>

#include "gdi/dc.h"

namespace gdi::rec {

extern std::vector<std::string>* g_allDcs;  // StartDcRecording(NULL)
extern int g_running;                       // recordings running, all kinds

inline bool Active(const DcObj& dc) { return dc.recording != nullptr || g_allDcs != nullptr; }
inline bool AnyActive() { return g_running > 0; }

void Line(DcObj& dc, std::string text);
// Object creation and deletion: to every running recording.
void Global(const std::string& text);

// Pieces of lines.
std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Object(HGDIOBJ handle);             // "pen solid 0 0x00FFFFFF", "stock NULL_BRUSH", "NULL"
std::string Colour(COLORREF colour);            // "0x00DDFFFF"
std::string Text(const char* text, int count);  // quoted, escaped
std::string Rop(DWORD rop);                     // "SRCCOPY" or "0x00XXXXXX"
std::string PenStyle(int style);                // "PS_SOLID"
std::string Bool(BOOL value);
// ExtTextOutA's whole line: "ExtTextOutA(x,y,ETO_OPAQUE|...,(l,t,r,b),"text",n,(dx,...))",
// " -> FALSE" after a failed call (whose text and widths are left out).
std::string ExtTextOut(int x, int y, UINT options, const RECT* rect, const char* text, UINT count, const INT* dx,
                       BOOL ok);

// Forgets a DC that is being deleted (its recording stays readable by handle).
void Detach(DcObj& dc);

// For the window system's drawing helpers (FillRect, DrawTextA, ...), which may record
// their own calls in the same format: whether calls to a DC are being recorded, and
// one line for it. Both do nothing for a bad handle.
bool IsRecording(HDC dc);
void RecordCall(HDC dc, const std::string& line);

}  // namespace gdi::rec
