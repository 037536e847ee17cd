// The ANSI code page of the stand-in, Windows-1252, mapped as the platform's
// MultiByteToWideChar and WideCharToMultiByte map it. Text crosses it wherever ANSI
// strings meet the outside world in Unicode: window titles, typed characters, glyphs.
#pragma once

#include <string>
#include <string_view>

namespace kernel {

// The five bytes that the code page leaves undefined map to the C1 control
// characters of the same value.
char32_t AnsiToUnicode(unsigned char ch);

// The ANSI byte of a code point, or -1 when the code page has none.
int UnicodeToAnsi(char32_t codePoint);

// Byte by byte, and code point by code point. Characters without an ANSI form and
// malformed UTF-8 become '?', the code page's default character.
std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);

}  // namespace kernel
