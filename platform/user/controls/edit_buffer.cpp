/*
 * Holds the text and selection of an edit field and works out how that text falls into display
 * lines. Typing, pasting and both deletions meet in Replace, which converts the breaks, applies
 * the length limit, saves the undo snapshot and only then changes the text. Caret and selection
 * positions pass through Clamp, so in multi-line text they do not split a CR LF pair. LineLayout
 * keeps only indices and widths, so Build must run again after each change of text, font or wrap
 * width before its queries are used.
 */
#include "user/controls/edit_buffer.h"

#include <algorithm>

namespace user::controls {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsBreakChar(char c) { return c == '\r' || c == '\n'; }
// Punctuation counts as part of a word, so "a,b" is a single word here.
bool IsWordChar(char c) { return !IsBlank(c) && !IsBreakChar(c); }

}  // namespace

// Looks forward only: at the LF of a CR LF pair it returns 1, so callers clamp the position or
// scan from the start.
size_t BreakLengthAt(std::string_view text, size_t pos) {
  if (pos >= text.size()) return 0;
  if (text[pos] == '\r') return pos + 1 < text.size() && text[pos + 1] == '\n' ? 2 : 1;
  return text[pos] == '\n' ? 1 : 0;
}

// ---------------------------------------------------------------------------
// EditBuffer

void EditBuffer::SetText(std::string_view text) {
  // The CrLf style stores the text unfiltered, even in a single-line buffer, where PrevChar and
  // NextChar then step over CR and LF separately.
  text_ = breaks_ == BreakStyle::Cr ? Inward(text) : std::string(text);
  anchor_ = caret_ = 0;
  ForgetUndo();
}

size_t EditBuffer::Clamp(size_t pos) const {
  pos = std::min(pos, text_.size());
  if (multiline_ && pos > 0 && pos < text_.size() && text_[pos - 1] == '\r' && text_[pos] == '\n') --pos;
  return pos;
}

void EditBuffer::Select(size_t anchor, size_t caret) {
  anchor_ = Clamp(anchor);
  caret_ = Clamp(caret);
  // Moving the selection ends the typing run, so the next keystroke takes a fresh undo snapshot.
  typing_ = false;
}

std::string EditBuffer::Inward(std::string_view outer) const {
  // One line: what follows the first break is dropped.
  if (!multiline_) return std::string(outer.substr(0, outer.find_first_of("\r\n")));
  if (breaks_ == BreakStyle::CrLf) return std::string(outer);
  std::string out;
  out.reserve(outer.size());
  // CR LF, lone LF and lone CR each become one CR: "a\r\nb\nc" turns into "a\rb\rc". The result
  // never outgrows the input.
  for (size_t i = 0; i < outer.size();) {
    const size_t br = BreakLengthAt(outer, i);
    if (br) {
      out += '\r';
      i += br;
    } else {
      out += outer[i++];
    }
  }
  return out;
}

std::string EditBuffer::Outward(std::string_view inner) const {
  if (breaks_ == BreakStyle::CrLf) return std::string(inner);
  std::string out;
  out.reserve(inner.size() + inner.size() / 8);
  for (char c : inner) {
    out += c;
    if (c == '\r') out += '\n';
  }
  return out;
}

// Equals Outward(text_).size() without building the string, so the two must keep the same rule.
size_t EditBuffer::OutwardLength() const {
  if (breaks_ == BreakStyle::CrLf) return text_.size();
  return text_.size() + static_cast<size_t>(std::count(text_.begin(), text_.end(), '\r'));
}

void EditBuffer::Remember(bool typing) {
  // Consecutive typing (or deleting) extends the undo step that the first keystroke
  // opened; anything else starts a new one.
  if (typing && typing_ && undo_.valid) return;
  // The snapshot is the whole text, so this must run before the text or the selection is replaced.
  undo_.valid = true;
  undo_.text = text_;
  undo_.anchor = anchor_;
  undo_.caret = caret_;
  typing_ = typing;
}

EditBuffer::Change EditBuffer::Replace(std::string_view insert, size_t limit, bool undoable, bool typing) {
  Change change;
  // Converted first, because the limit counts characters in the stored form, where a rich edit
  // break is one.
  std::string piece = Inward(insert);
  const size_t start = SelStart();
  const size_t end = SelEnd();
  const size_t kept = text_.size() - (end - start);
  // With limit 5 and 5 characters of which 2 are selected, kept is 3 and room is 2. Text already
  // over the limit gives 0 instead of wrapping around.
  const size_t room = limit > kept ? limit - kept : 0;
  if (piece.size() > room) {
    change.truncated = true;
    size_t cut = room;
    // Never leave half of a CR LF pair behind.
    if (cut > 0 && piece[cut - 1] == '\r' && cut < piece.size() && piece[cut] == '\n') --cut;
    piece.resize(cut);
  }
  // Nothing to insert or delete leaves the undo state alone, though truncated may be set. With a
  // selection, an empty piece still deletes it.
  if (piece.empty() && start == end) return change;
  if (undoable) {
    Remember(typing);
  } else {
    // An older snapshot lacks this change, so a later Undo would revert it too.
    ForgetUndo();
  }
  text_.replace(start, end - start, piece);
  anchor_ = caret_ = start + piece.size();
  change.changed = true;
  return change;
}

EditBuffer::Change EditBuffer::DeleteBackward(bool typing) {
  if (!HasSelection()) {
    if (caret_ == 0) return {};
    anchor_ = PrevChar(caret_);
  }
  // An empty insertion cannot exceed the limit, so the result is never marked truncated.
  return Replace({}, text_.size(), true, typing);
}

EditBuffer::Change EditBuffer::DeleteForward(bool typing) {
  if (!HasSelection()) {
    if (caret_ >= text_.size()) return {};
    anchor_ = NextChar(caret_);
  }
  return Replace({}, text_.size(), true, typing);
}

bool EditBuffer::Undo() {
  if (!undo_.valid) return false;
  std::swap(text_, undo_.text);
  std::swap(anchor_, undo_.anchor);
  std::swap(caret_, undo_.caret);
  // Clamp reads text_, so it has to follow the swap.
  anchor_ = Clamp(anchor_);
  caret_ = Clamp(caret_);
  typing_ = false;
  return true;
}

size_t EditBuffer::PrevChar(size_t pos) const {
  pos = Clamp(pos);
  if (pos == 0) return 0;
  if (multiline_ && pos >= 2 && text_[pos - 2] == '\r' && text_[pos - 1] == '\n') return pos - 2;
  return pos - 1;
}

size_t EditBuffer::NextChar(size_t pos) const {
  pos = Clamp(pos);
  if (pos >= text_.size()) return text_.size();
  if (multiline_) {
    const size_t br = BreakLengthAt(text_, pos);
    if (br) return pos + br;
  }
  return pos + 1;
}

size_t EditBuffer::PrevWordStart(size_t pos) const {
  pos = Clamp(pos);
  if (pos == 0) return 0;
  // A break is a stop of its own. Otherwise blanks are skipped before the word: in "ab  cd", 6
  // goes to 4 and 4 goes to 0.
  if (multiline_ && IsBreakChar(text_[pos - 1])) return PrevChar(pos);
  while (pos > 0 && IsBlank(text_[pos - 1])) --pos;
  while (pos > 0 && IsWordChar(text_[pos - 1])) --pos;
  return pos;
}

size_t EditBuffer::NextWordStart(size_t pos) const {
  pos = Clamp(pos);
  if (pos >= text_.size()) return text_.size();
  // Here the word is skipped before the blanks, so in "ab  cd" 0 goes to 4, the start of the next
  // word.
  if (multiline_ && BreakLengthAt(text_, pos)) return NextChar(pos);
  while (pos < text_.size() && IsWordChar(text_[pos])) ++pos;
  while (pos < text_.size() && IsBlank(text_[pos])) ++pos;
  return pos;
}

// The range is empty at a break with no word before it and in empty text. In "ab  cd", 2 gives
// 0..2 and 3 gives the blanks 2..4.
void EditBuffer::WordAt(size_t pos, size_t* start, size_t* end) const {
  pos = Clamp(pos);
  size_t s = pos;
  size_t e = pos;
  // A click just past the end of a word (or of the text) takes the word before it.
  const bool onWord = pos < text_.size() && IsWordChar(text_[pos]);
  const bool afterWord = pos > 0 && IsWordChar(text_[pos - 1]);
  if (onWord || afterWord) {
    while (s > 0 && IsWordChar(text_[s - 1])) --s;
    while (e < text_.size() && IsWordChar(text_[e])) ++e;
  } else if (pos < text_.size() && IsBlank(text_[pos])) {
    while (s > 0 && IsBlank(text_[s - 1])) --s;
    while (e < text_.size() && IsBlank(text_[e])) ++e;
  }
  *start = s;
  *end = e;
}

// ---------------------------------------------------------------------------
// LineLayout

void LineLayout::Build(std::string_view text, bool multiline, const TextMetrics& metrics, int wrapWidth) {
  lines_.clear();
  max_width_ = 0;
  size_t pos = 0;
  for (;;) {
    // One paragraph: pos up to the next break (or the end).
    size_t paraEnd = text.size();
    size_t breakLen = 0;
    if (multiline) {
      for (size_t i = pos; i < text.size(); ++i) {
        breakLen = BreakLengthAt(text, i);
        if (breakLen) {
          paraEnd = i;
          break;
        }
      }
    }
    size_t lineStart = pos;
    int x = 0;
    size_t lastBreak = 0;  // after the blanks that follow the last word, 0: none yet
    int widthAtBreak = 0;
    for (size_t i = pos; i < paraEnd; ++i) {
      const unsigned char c = static_cast<unsigned char>(text[i]);
      const int advance = metrics.Advance(c, x);
      // Masked text has no wrap points at blanks, so its lines do not show where the words end.
      const bool blank = !metrics.mask && IsBlank(static_cast<char>(c));
      // A blank never starts a wrap, and i > lineStart puts at least one character on each line,
      // so the loop advances however narrow the width is.
      if (wrapWidth > 0 && !blank && x + advance > wrapWidth && i > lineStart) {
        size_t cut = lastBreak > lineStart ? lastBreak : i;
        const int cutWidth = lastBreak > lineStart ? widthAtBreak : x;
        lines_.push_back({lineStart, cut, cut, cutWidth});
        max_width_ = std::max(max_width_, cutWidth);
        lineStart = cut;
        lastBreak = 0;
        x = 0;
        // Measure again what moved to the new line (tabs depend on the pen).
        for (size_t j = cut; j < i; ++j) x += metrics.Advance(static_cast<unsigned char>(text[j]), x);
        // Cancels the loop's increment so that the overflowing character is tested again on the
        // new line.
        --i;
        continue;
      }
      x += advance;
      if (blank) {
        lastBreak = i + 1;
        widthAtBreak = x;
      }
    }
    const size_t next = paraEnd + breakLen;
    lines_.push_back({lineStart, paraEnd, next, x});
    max_width_ = std::max(max_width_, x);
    // Leaving only after a paragraph without a break gives empty text one line and "a\r\n" a
    // second, empty line for the caret.
    if (breakLen == 0) break;
    pos = next;
  }
}

size_t LineLayout::LineOf(size_t pos) const {
  // The last line whose start is at or before pos.
  auto it = std::upper_bound(lines_.begin(), lines_.end(), pos,
                             [](size_t p, const DisplayLine& line) { return p < line.start; });
  if (it == lines_.begin()) return 0;
  return static_cast<size_t>(it - lines_.begin()) - 1;
}

int LineLayout::XOf(std::string_view text, size_t line, size_t pos, const TextMetrics& metrics) const {
  // Build stores at least one line and the list starts with one, so size() - 1 cannot wrap. The
  // text must be the one Build measured.
  const DisplayLine& l = lines_[std::min(line, lines_.size() - 1)];
  const size_t end = std::min(std::max(pos, l.start), l.end);
  int x = 0;
  for (size_t i = l.start; i < end; ++i) x += metrics.Advance(static_cast<unsigned char>(text[i]), x);
  return x;
}

size_t LineLayout::PosAt(std::string_view text, size_t line, int x, const TextMetrics& metrics) const {
  const DisplayLine& l = lines_[std::min(line, lines_.size() - 1)];
  int pen = 0;
  for (size_t i = l.start; i < l.end; ++i) {
    const int advance = metrics.Advance(static_cast<unsigned char>(text[i]), pen);
    // The half is rounded up: with an advance of 7, x offsets 0 to 3 choose the near edge and 4
    // onwards the far one.
    if (x < pen + (advance + 1) / 2) return i;
    pen += advance;
  }
  // On a wrapped line this is also the next line's start, so LineOf reports the next line for it.
  return l.end;
}

}  // namespace user::controls
