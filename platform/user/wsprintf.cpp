// wsprintfA and wvsprintfA: the platform's own small formatter, with its format
// specification %[-][#][0][width][.precision]type, no floating point, and an output
// of at most 1,024 bytes, the terminating zero included.
#include <cstdarg>
#include <cstring>
#include <cwchar>
#include <string>

#include "win32/user.h"

namespace {

constexpr size_t kOutputLimit = 1024;

struct Spec {
  bool left = false;
  bool prefix = false;
  bool zero = false;
  int width = 0;
  int precision = -1;  // -1 when not given
};

class Output {
 public:
  explicit Output(LPSTR buffer) : buffer_(buffer) {}
  void Put(char ch) {
    if (length_ + 1 < kOutputLimit) buffer_[length_++] = ch;
  }
  void Put(const std::string& text) {
    for (char ch : text) Put(ch);
  }
  int Finish() {
    buffer_[length_] = '\0';
    return static_cast<int>(length_);
  }

 private:
  LPSTR buffer_;
  size_t length_ = 0;
};

// Pads a converted field to its width; zeros go after a sign or a 0x prefix.
void PutField(Output& out, const Spec& spec, const std::string& lead, const std::string& body, bool numeric) {
  const size_t length = lead.size() + body.size();
  const size_t pad = spec.width > 0 && static_cast<size_t>(spec.width) > length ? spec.width - length : 0;
  if (spec.left) {
    out.Put(lead);
    out.Put(body);
    out.Put(std::string(pad, ' '));
  } else if (spec.zero && numeric) {
    out.Put(lead);
    out.Put(std::string(pad, '0'));
    out.Put(body);
  } else {
    out.Put(std::string(pad, ' '));
    out.Put(lead);
    out.Put(body);
  }
}

std::string Digits(unsigned long long value, unsigned base, bool upper, int precision) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string text;
  do {
    text.insert(text.begin(), digits[value % base]);
    value /= base;
  } while (value != 0);
  // A precision of 0 or none is a precision of 1.
  const size_t minimum = precision > 1 ? static_cast<size_t>(precision) : 1;
  if (text.size() < minimum) text.insert(0, minimum - text.size(), '0');
  return text;
}

// Wide text meets the ANSI output through its code points: those of Latin-1 stand
// as themselves, others as the code page's default character.
char NarrowOf(wint_t ch) { return ch < 0x100 ? static_cast<char>(ch) : '?'; }

}  // namespace

int wvsprintfA(LPSTR lpOutput, LPCSTR lpFmt, va_list arglist) {
  if (lpOutput == nullptr) return 0;
  Output out(lpOutput);
  if (lpFmt == nullptr) return out.Finish();
  va_list args;
  va_copy(args, arglist);
  for (const char* p = lpFmt; *p != '\0'; ++p) {
    if (*p != '%') {
      out.Put(*p);
      continue;
    }
    ++p;
    Spec spec;
    for (;; ++p) {
      if (*p == '-') spec.left = true;
      else if (*p == '#') spec.prefix = true;
      else if (*p == '0') spec.zero = true;
      else break;
    }
    while (*p >= '0' && *p <= '9') spec.width = spec.width * 10 + (*p++ - '0');
    if (*p == '.') {
      ++p;
      spec.precision = 0;
      while (*p >= '0' && *p <= '9') spec.precision = spec.precision * 10 + (*p++ - '0');
    }
    // Size: h (short, or the narrow form), l (long, or the wide form), I64 (64 bits)
    // and I (pointer-sized).
    char size = 0;
    if (*p == 'h' || *p == 'l' || *p == 'w') {
      size = *p == 'w' ? 'l' : *p;
      ++p;
    } else if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
      size = '8';
      p += 3;
    } else if (*p == 'I') {
      size = 'p';
      ++p;
    }
    const char type = *p;
    if (type == '\0') break;
    switch (type) {
      case 'c':
      case 'C': {
        const bool wide = size == 'l' || (type == 'C' && size != 'h');
        const int value = va_arg(args, int);
        if (value == 0) break;  // a zero character is ignored
        const char ch = wide ? NarrowOf(static_cast<wint_t>(value)) : static_cast<char>(value);
        PutField(out, spec, "", std::string(1, ch), false);
        break;
      }
      case 's':
      case 'S': {
        const bool wide = size == 'l' || (type == 'S' && size != 'h');
        std::string text;
        const size_t limit = spec.precision >= 0 ? static_cast<size_t>(spec.precision) : SIZE_MAX;
        if (wide) {
          const wchar_t* s = va_arg(args, const wchar_t*);
          if (s == nullptr) s = L"(null)";
          for (; *s != L'\0' && text.size() < limit; ++s) text += NarrowOf(static_cast<wint_t>(*s));
        } else {
          const char* s = va_arg(args, const char*);
          if (s == nullptr) s = "(null)";
          for (; *s != '\0' && text.size() < limit; ++s) text += *s;
        }
        PutField(out, spec, "", text, false);
        break;
      }
      case 'd':
      case 'i': {
        long long value;
        if (size == '8') value = va_arg(args, long long);
        else if (size == 'p') value = va_arg(args, intptr_t);
        else if (size == 'h') value = static_cast<short>(va_arg(args, int));
        else value = va_arg(args, int);
        const unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value) : value;
        PutField(out, spec, value < 0 ? "-" : "", Digits(magnitude, 10, false, spec.precision), true);
        break;
      }
      case 'u':
      case 'x':
      case 'X': {
        unsigned long long value;
        if (size == '8') value = va_arg(args, unsigned long long);
        else if (size == 'p') value = va_arg(args, uintptr_t);
        else if (size == 'h') value = static_cast<unsigned short>(va_arg(args, unsigned));
        else value = va_arg(args, unsigned);
        const bool hex = type != 'u';
        const std::string lead = hex && spec.prefix ? (type == 'x' ? "0x" : "0X") : "";
        PutField(out, spec, lead, Digits(value, hex ? 16 : 10, type == 'X', spec.precision), true);
        break;
      }
      case 'p': {
        const auto value = reinterpret_cast<uintptr_t>(va_arg(args, void*));
        PutField(out, spec, "", Digits(value, 16, true, 2 * sizeof(void*)), true);
        break;
      }
      default:
        // A character without meaning as a type stands for itself (%% gives %).
        out.Put(type);
        break;
    }
  }
  va_end(args);
  return out.Finish();
}

int wsprintfA(LPSTR lpOut, LPCSTR lpFmt, ...) {
  va_list args;
  va_start(args, lpFmt);
  const int n = wvsprintfA(lpOut, lpFmt, args);
  va_end(args);
  return n;
}
