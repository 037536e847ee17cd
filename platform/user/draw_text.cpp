// DrawTextA: formatted text in a rectangle, on top of the DC's text calls.
//
// The text is first turned into display lines: mnemonic prefixes taken out (the
// character after a single '&' is marked for underlining, "&&" shows one '&'), lines
// split at CR, LF and CR LF unless DT_SINGLELINE, long lines wrapped at blanks with
// DT_WORDBREAK (a word wider than the rectangle keeps a line of its own and is
// clipped), and lines too wide for the rectangle cut down to end in "..." with
// DT_END_ELLIPSIS. The lines are then measured or drawn one under the other, each
// aligned on its own, clipped to the rectangle unless DT_NOCLIP.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/out_of_memory.h"
#include "user/draw_internal.h"
#include "win32/kernel.h"
#include "win32/user.h"

namespace {

constexpr int kDefaultTabChars = 8;
constexpr char kEllipsis[] = "...";

struct Line {
  std::string text;
  std::vector<bool> underline;  // one flag per character of text
  int width = 0;
};

class TextLayout {
 public:
  // tab_chars: the tab size in average character widths; tabs are not expanded at 0.
  TextLayout(HDC dc, int tabChars, const TEXTMETRICA& tm) : dc_(dc) {
    if (tabChars > 0) tab_width_ = std::max(1, tabChars * tm.tmAveCharWidth);
  }

  // Width of s[0..n), tabs expanded to the stops of a line that starts at s.
  int Measure(const char* s, int n) const {
    if (tab_width_ == 0) return Extent(s, n);
    int x = 0;
    int start = 0;
    for (int i = 0; i <= n; ++i) {
      if (i == n || s[i] == '\t') {
        x += Extent(s + start, i - start);
        if (i < n) x = (x / tab_width_ + 1) * tab_width_;
        start = i + 1;
      }
    }
    return x;
  }

  int Measure(const std::string& s) const { return Measure(s.data(), static_cast<int>(s.size())); }

  // Draws one line with its left edge at x; tabs move the pen to the next stop.
  void DrawLine(const Line& line, int x, int y, const RECT* clip) const {
    const UINT options = clip ? ETO_CLIPPED : 0;
    const char* s = line.text.data();
    const int n = static_cast<int>(line.text.size());
    if (tab_width_ == 0) {
      if (n > 0) ExtTextOutA(dc_, x, y, options, clip, s, static_cast<UINT>(n), nullptr);
      return;
    }
    int pen = 0;
    int start = 0;
    for (int i = 0; i <= n; ++i) {
      if (i == n || s[i] == '\t') {
        if (i > start) ExtTextOutA(dc_, x + pen, y, options, clip, s + start, static_cast<UINT>(i - start), nullptr);
        pen += Extent(s + start, i - start);
        if (i < n) pen = (pen / tab_width_ + 1) * tab_width_;
        start = i + 1;
      }
    }
  }

  // The character's left edge and width within its line.
  void CharSpan(const Line& line, int index, int* left, int* width) const {
    *left = Measure(line.text.data(), index);
    *width = Extent(line.text.data() + index, 1);
  }

 private:
  int Extent(const char* s, int n) const {
    if (n <= 0) return 0;
    SIZE size{};
    GetTextExtentPoint32A(dc_, s, n, &size);
    return size.cx;
  }

  HDC dc_;
  int tab_width_ = 0;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Takes out the mnemonic prefixes: the text to show and which characters to underline.
void StripPrefixes(const char* text, int count, UINT format, std::string* out, std::vector<bool>* underline) {
  out->reserve(static_cast<size_t>(count));
  const bool prefixes = !(format & DT_NOPREFIX);
  const bool show = !(format & DT_HIDEPREFIX);
  for (int i = 0; i < count; ++i) {
    if (prefixes && text[i] == '&') {
      ++i;
      if (i == count) break;
      out->push_back(text[i]);
      underline->push_back(show && text[i] != '&');
      continue;
    }
    out->push_back(text[i]);
    underline->push_back(false);
  }
}

Line MakeLine(const std::string& text, const std::vector<bool>& underline, size_t begin, size_t end) {
  Line line;
  line.text.assign(text, begin, end - begin);
  line.underline.assign(underline.begin() + static_cast<ptrdiff_t>(begin),
                        underline.begin() + static_cast<ptrdiff_t>(end));
  return line;
}

// Splits [begin, end) of one paragraph into lines no wider than max_width, breaking
// after words; the blanks at a break are dropped.
void WrapParagraph(const TextLayout& layout, const std::string& text, const std::vector<bool>& underline, size_t begin,
                   size_t end, int maxWidth, std::vector<Line>* lines) {
  size_t lineStart = begin;
  while (true) {
    if (layout.Measure(text.data() + lineStart, static_cast<int>(end - lineStart)) <= maxWidth) {
      lines->push_back(MakeLine(text, underline, lineStart, end));
      return;
    }
    // The last word end that still fits; the first word always stays on the line.
    size_t fitEnd = 0;
    size_t i = lineStart;
    while (i < end && IsBlank(text[i])) ++i;
    while (i < end) {
      size_t wordEnd = i;
      while (wordEnd < end && !IsBlank(text[wordEnd])) ++wordEnd;
      const int width = layout.Measure(text.data() + lineStart, static_cast<int>(wordEnd - lineStart));
      if (fitEnd != 0 && width > maxWidth) break;
      fitEnd = wordEnd;
      i = wordEnd;
      while (i < end && IsBlank(text[i])) ++i;
      if (width > maxWidth) break;
    }
    if (fitEnd == 0) fitEnd = end;
    lines->push_back(MakeLine(text, underline, lineStart, fitEnd));
    size_t next = fitEnd;
    while (next < end && IsBlank(text[next])) ++next;
    if (next >= end) return;
    lineStart = next;
  }
}

// Cuts the line down so that it and the ellipsis fit max_width.
void AddEllipsis(const TextLayout& layout, Line* line, int maxWidth) {
  const int dots = layout.Measure(kEllipsis, 3);
  size_t keep = line->text.size();
  while (keep > 0 && layout.Measure(line->text.data(), static_cast<int>(keep)) + dots > maxWidth) --keep;
  line->text.resize(keep);
  line->underline.resize(keep);
  line->text += kEllipsis;
  line->underline.insert(line->underline.end(), 3, false);
}

std::vector<Line> BuildLines(const TextLayout& layout, const char* text, int count, UINT format, int maxWidth) {
  std::string shown;
  std::vector<bool> underline;
  StripPrefixes(text, count, format, &shown, &underline);

  std::vector<Line> lines;
  const bool wrap = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
  size_t begin = 0;
  while (true) {
    size_t end = begin;
    if (!(format & DT_SINGLELINE)) {
      while (end < shown.size() && shown[end] != '\r' && shown[end] != '\n') ++end;
    } else {
      end = shown.size();
    }
    if (wrap) {
      WrapParagraph(layout, shown, underline, begin, end, maxWidth, &lines);
    } else {
      lines.push_back(MakeLine(shown, underline, begin, end));
    }
    if (end >= shown.size()) break;
    begin = end + ((shown[end] == '\r' && end + 1 < shown.size() && shown[end + 1] == '\n') ? 2 : 1);
    if (begin >= shown.size()) break;
  }
  for (Line& line : lines) {
    line.width = layout.Measure(line.text);
    if ((format & DT_END_ELLIPSIS) && line.width > maxWidth) {
      AddEllipsis(layout, &line, maxWidth);
      line.width = layout.Measure(line.text);
    }
  }
  return lines;
}

void DrawUnderlines(HDC dc, const TextLayout& layout, const Line& line, int x, int y, const TEXTMETRICA& tm,
                    const RECT* clip) {
  if (std::find(line.underline.begin(), line.underline.end(), true) == line.underline.end()) return;
  const HBRUSH brush = CreateSolidBrush(GetTextColor(dc));
  if (!brush) return;
  // One pixel under the baseline, inside the character cell.
  const int row = y + std::min(tm.tmAscent + 1, tm.tmHeight - 1);
  for (size_t i = 0; i < line.underline.size(); ++i) {
    if (!line.underline[i]) continue;
    int left = 0;
    int width = 0;
    layout.CharSpan(line, static_cast<int>(i), &left, &width);
    RECT bar{x + left, row, x + left + width, row + 1};
    if (clip) {
      bar.left = std::max(bar.left, clip->left);
      bar.right = std::min(bar.right, clip->right);
      if (bar.top < clip->top || bar.top >= clip->bottom) continue;
    }
    user::draw::FillSolid(dc, bar.left, bar.top, bar.right - bar.left, 1, brush);
  }
  DeleteObject(brush);
}

}  // namespace

int DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format) try {
  if (!rect || (!text && count != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (count == -1) count = static_cast<int>(std::strlen(text));
  if (count < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  TEXTMETRICA tm{};
  if (!GetTextMetricsA(dc, &tm)) return 0;
  // With DT_TABSTOP, bits 8 to 15 hold the tab size, not flags.
  int tabChars = kDefaultTabChars;
  if (format & DT_TABSTOP) {
    tabChars = static_cast<int>((format >> 8) & 0xFF);
    if (tabChars == 0) tabChars = kDefaultTabChars;
    format &= ~(0xFF00u & ~static_cast<UINT>(DT_TABSTOP));
  }
  const TextLayout layout(dc, (format & DT_EXPANDTABS) ? tabChars : 0, tm);
  const int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  const int boxWidth = rect->right - rect->left;
  const std::vector<Line> lines = BuildLines(layout, text ? text : "", count, format, boxWidth);
  const int totalHeight = static_cast<int>(lines.size()) * lineHeight;

  int top = rect->top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) {
      top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    } else if (format & DT_BOTTOM) {
      top = rect->bottom - lineHeight;
    }
  }
  const int result = (top - rect->top) + totalHeight;

  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    rect->right = rect->left + widest;
    rect->bottom = rect->top + totalHeight;
    return result;
  }

  const RECT* clip = (format & DT_NOCLIP) ? nullptr : rect;
  const UINT oldAlign = SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  int y = top;
  for (const Line& line : lines) {
    if (clip && y >= clip->bottom) break;
    int x = rect->left;
    if (format & DT_CENTER) {
      x = rect->left + (boxWidth - line.width) / 2;
    } else if (format & DT_RIGHT) {
      x = rect->right - line.width;
    }
    if (!clip || y + lineHeight > clip->top) {
      layout.DrawLine(line, x, y, clip);
      DrawUnderlines(dc, layout, line, x, y, tm, clip);
    }
    y += lineHeight;
  }
  if (oldAlign != 0xFFFFFFFFu) SetTextAlign(dc, oldAlign);
  return result;
}
W32_CATCH_OUT_OF_MEMORY(0)
