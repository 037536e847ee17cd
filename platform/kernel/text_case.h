// Letter case and letter classes of the ANSI code page (Windows-1252), shared by the
// kernel's string comparisons and user's CharUpperA family.
#pragma once

namespace kernel {

// The byte's upper- or lower-case form; bytes without one come back unchanged.
unsigned char AnsiUpper(unsigned char ch);
unsigned char AnsiLower(unsigned char ch);

bool IsAnsiAlpha(unsigned char ch);
bool IsAnsiUpper(unsigned char ch);
bool IsAnsiLower(unsigned char ch);

}  // namespace kernel
