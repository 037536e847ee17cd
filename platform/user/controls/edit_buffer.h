// The text model of the edit classes: the characters, the selection, one level of undo
// and the division of the text into display lines. It knows nothing of windows; the
// edit control feeds it widths and turns its answers into pixels.
//
// Positions are character indices 0..Length(). A line break is CR LF in the edit
// class and a lone CR in the rich edit class; in multi-line text a lone CR or LF also
// ends a line, so text that arrives with another convention still reads as lines.
// No position lies inside a CR LF pair: such positions are moved before the pair.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace user::controls {

enum class BreakStyle : uint8_t { CrLf, Cr };

// Character advances of the control's font, as the layout and hit testing use them.
struct TextMetrics {
  int advance[256] = {};
  int tab = 0;    // distance between tab stops; 0 measures a tab as a character
  char mask = 0;  // password character: every character measures as this one

  // The advance of c when the pen stands at x (from the line's start).
  int Advance(unsigned char c, int x) const {
    if (mask) return advance[static_cast<unsigned char>(mask)];
    if (c == '\t' && tab > 0) return (x / tab + 1) * tab - x;
    return advance[c];
  }
};

class EditBuffer {
 public:
  EditBuffer(bool multiline, BreakStyle breaks) : multiline_(multiline), breaks_(breaks) {}

  const std::string& Text() const { return text_; }
  size_t Length() const { return text_.size(); }
  bool Multiline() const { return multiline_; }
  BreakStyle Breaks() const { return breaks_; }
  std::string_view Break() const { return breaks_ == BreakStyle::CrLf ? "\r\n" : "\r"; }

  // Replaces the whole text; the selection goes to the start and the undo level is
  // emptied. The text is stored as given, but a rich edit stores its breaks as CR.
  void SetText(std::string_view text);

  // The selection: the anchor stays where it began, the caret is the moving end.
  size_t Anchor() const { return anchor_; }
  size_t Caret() const { return caret_; }
  size_t SelStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
  size_t SelEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
  bool HasSelection() const { return anchor_ != caret_; }
  void Select(size_t anchor, size_t caret);

  // Replaces the selection with `insert` (breaks converted to the buffer's style; a
  // single-line buffer keeps only what precedes the first line break), keeping at most
  // `limit` characters in all. The caret ends after the inserted text. `undoable`
  // records the change for Undo; `typing` lets consecutive typed characters and
  // deletions form one undo step.
  struct Change {
    bool changed = false;
    bool truncated = false;  // the limit cut the insertion
  };
  Change Replace(std::string_view insert, size_t limit, bool undoable, bool typing = false);

  // Deletes the selection, or when there is none the character (a line break counts
  // as one) before or after the caret.
  Change DeleteBackward(bool typing);
  Change DeleteForward(bool typing);

  bool CanUndo() const { return undo_.valid; }
  // Swaps the text with the state before the last change, so a second Undo redoes it.
  bool Undo();
  void ForgetUndo() {
    undo_ = {};
    typing_ = false;
  }

  // Caret movement: one character (a line break is one step), one word.
  size_t PrevChar(size_t pos) const;
  size_t NextChar(size_t pos) const;
  size_t PrevWordStart(size_t pos) const;
  size_t NextWordStart(size_t pos) const;
  // The run of word characters (or of blanks) around pos, for a double click.
  void WordAt(size_t pos, size_t* start, size_t* end) const;

  // Converts text between the buffer's form and the form callers see (CR LF breaks).
  std::string Outward(std::string_view inner) const;
  std::string Inward(std::string_view outer) const;
  size_t OutwardLength() const;

  // A position moved out of the middle of a CR LF pair and into 0..Length().
  size_t Clamp(size_t pos) const;

 private:
  struct UndoState {
    bool valid = false;
    std::string text;
    size_t anchor = 0;
    size_t caret = 0;
  };
  void Remember(bool typing);

  bool multiline_;
  BreakStyle breaks_;
  std::string text_;
  size_t anchor_ = 0;
  size_t caret_ = 0;
  UndoState undo_;
  bool typing_ = false;  // the undo state covers the typing that is still going on
};

// The display lines of a text: where each starts and ends and how wide it is.
struct DisplayLine {
  size_t start = 0;
  size_t end = 0;   // past the last shown character (the break excluded)
  size_t next = 0;  // where the following line starts
  int width = 0;
};

class LineLayout {
 public:
  // Divides text into lines at its breaks (multi-line only) and, with wrap_width > 0,
  // wraps long lines after their last blank that fits (a word wider than the line is
  // cut where it overflows). Blanks at a wrap hang past the width on their line.
  void Build(std::string_view text, bool multiline, const TextMetrics& metrics, int wrap_width);

  size_t Count() const { return lines_.size(); }
  const DisplayLine& Line(size_t index) const { return lines_[index]; }
  int MaxWidth() const { return max_width_; }

  // The line that shows pos; a position where a wrapped line ends belongs to the next.
  size_t LineOf(size_t pos) const;
  // The distance from the line's left end to the boundary before pos.
  int XOf(std::string_view text, size_t line, size_t pos, const TextMetrics& metrics) const;
  // The character boundary of the line nearest to x.
  size_t PosAt(std::string_view text, size_t line, int x, const TextMetrics& metrics) const;

 private:
  std::vector<DisplayLine> lines_{DisplayLine{}};
  int max_width_ = 0;
};

// The length of the line break at text[pos] (2 for CR LF, 1 for a lone CR or LF, 0 for none).
size_t BreakLengthAt(std::string_view text, size_t pos);

}  // namespace user::controls
