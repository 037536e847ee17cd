// The display's clipboard through SDL: text in UTF-8 with LF line ends on the display's
// side, ANSI with CR LF on the window system's.
#include <string>

#include "host/sdl/sdl_host.h"
#include "kernel/codepage.h"

namespace host::sdl {
namespace {

// CR LF and a lone CR become LF, the line end of the display's text.
std::string ToDisplayLines(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Every line end (LF, CR LF or a lone CR) becomes CR LF.
std::string ToAnsiLines(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      out += "\r\n";
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

bool SdlHost::SetClipboardText(std::string_view ansi) {
  if (!EnsureVideo()) return false;
  // The text ends at its first NUL, as the clipboard's C string does.
  ansi = ansi.substr(0, ansi.find('\0'));
  return SDL_SetClipboardText(kernel::AnsiToUtf8(ToDisplayLines(ansi)).c_str()) == 0;
}

bool SdlHost::GetClipboardText(std::string* ansi) {
  if (!EnsureVideo() || !SDL_HasClipboardText()) return false;
  char* utf8 = SDL_GetClipboardText();
  if (!utf8) return false;
  const std::string text(utf8);
  SDL_free(utf8);
  if (text.empty()) return false;
  *ansi = ToAnsiLines(kernel::Utf8ToAnsi(text));
  return true;
}

}  // namespace host::sdl
