// The edit classes' text model: replacing with a limit, one-level undo, caret steps
// over line breaks and words, and the display lines with wrapping.
#include "user/controls/edit_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace user::controls {
namespace {

constexpr size_t kNoLimit = 1000;

// Every character 10 pixels wide, tabs every 40.
TextMetrics TenPixels() {
  TextMetrics m;
  for (int& a : m.advance) a = 10;
  m.tab = 40;
  return m;
}

TEST(EditBufferTest, ReplaceKeepsTheLimitAndNeverSplitsALineBreak) {
  struct Case {
    const char* text;
    size_t limit;
    const char* insert;
    const char* result;
    bool truncated;
  };
  const Case cases[] = {
      {"ab", 5, "cde", "abcde", false},   {"ab", 4, "cde", "abcd", true},
      {"ab", 2, "c", "ab", true},         {"ab", 3, "\r\nx", "ab", true},  // only half of the break would fit
      {"ab", 4, "\r\nx", "ab\r\n", true},
  };
  for (const Case& c : cases) {
    EditBuffer b(true, BreakStyle::CrLf);
    b.SetText(c.text);
    b.Select(b.Length(), b.Length());
    const EditBuffer::Change change = b.Replace(c.insert, c.limit, true);
    EXPECT_EQ(b.Text(), c.result) << c.text << " + " << c.insert;
    EXPECT_EQ(change.truncated, c.truncated) << c.text << " + " << c.insert;
    EXPECT_EQ(b.Caret(), b.Length());
  }
}

TEST(EditBufferTest, SelectionIsReplacedAndTheCaretEndsAfterTheInsertion) {
  EditBuffer b(false, BreakStyle::CrLf);
  b.SetText("hello world");
  b.Select(6, 11);
  b.Replace("there", kNoLimit, true);
  EXPECT_EQ(b.Text(), "hello there");
  EXPECT_EQ(b.SelStart(), 11u);
  EXPECT_FALSE(b.HasSelection());
}

TEST(EditBufferTest, SingleLineKeepsWhatPrecedesTheFirstBreak) {
  EditBuffer b(false, BreakStyle::CrLf);
  b.Replace("one\r\ntwo", kNoLimit, true);
  EXPECT_EQ(b.Text(), "one");
}

TEST(EditBufferTest, UndoSwapsWithThePreviousStateSoASecondUndoRedoes) {
  EditBuffer b(false, BreakStyle::CrLf);
  b.SetText("abc");
  EXPECT_FALSE(b.CanUndo());
  b.Select(0, 3);
  b.Replace("x", kNoLimit, true);
  ASSERT_TRUE(b.CanUndo());
  ASSERT_TRUE(b.Undo());
  EXPECT_EQ(b.Text(), "abc");
  EXPECT_EQ(b.SelStart(), 0u);
  EXPECT_EQ(b.SelEnd(), 3u);
  ASSERT_TRUE(b.Undo());
  EXPECT_EQ(b.Text(), "x");
}

TEST(EditBufferTest, TypedCharactersFormOneUndoStep) {
  EditBuffer b(false, BreakStyle::CrLf);
  b.SetText("a");
  b.Select(1, 1);
  for (const char* c : {"b", "c", "d"}) b.Replace(c, kNoLimit, true, /*typing=*/true);
  b.DeleteBackward(true);
  EXPECT_EQ(b.Text(), "abc");
  b.Undo();
  EXPECT_EQ(b.Text(), "a");
  // A change that is not typing starts a step of its own.
  b.SetText("a");
  b.Select(1, 1);
  b.Replace("b", kNoLimit, true, true);
  b.Replace("XY", kNoLimit, true, false);
  b.Undo();
  EXPECT_EQ(b.Text(), "ab");
}

TEST(EditBufferTest, CaretStepsTreatCrLfAsOneCharacter) {
  EditBuffer b(true, BreakStyle::CrLf);
  b.SetText("ab\r\ncd");
  EXPECT_EQ(b.NextChar(2), 4u);
  EXPECT_EQ(b.PrevChar(4), 2u);
  EXPECT_EQ(b.Clamp(3), 2u);  // between CR and LF
  b.Select(4, 4);
  b.DeleteBackward(false);
  EXPECT_EQ(b.Text(), "abcd");
}

TEST(EditBufferTest, WordSteps) {
  EditBuffer b(true, BreakStyle::CrLf);
  b.SetText("one  two\r\nthree");
  EXPECT_EQ(b.NextWordStart(0), 5u);
  EXPECT_EQ(b.NextWordStart(5), 8u);   // stops at the line end
  EXPECT_EQ(b.NextWordStart(8), 10u);  // then passes the break
  EXPECT_EQ(b.PrevWordStart(10), 8u);
  EXPECT_EQ(b.PrevWordStart(8), 5u);
  EXPECT_EQ(b.PrevWordStart(5), 0u);
  size_t s, e;
  b.WordAt(6, &s, &e);
  EXPECT_EQ(s, 5u);
  EXPECT_EQ(e, 8u);
  b.WordAt(3, &s, &e);  // just after "one": the word before
  EXPECT_EQ(s, 0u);
  EXPECT_EQ(e, 3u);
  b.WordAt(4, &s, &e);  // inside the blanks
  EXPECT_EQ(s, 3u);
  EXPECT_EQ(e, 5u);
}

TEST(EditBufferTest, RichTextKeepsOneCharacterBreaksInsideAndCrLfOutside) {
  EditBuffer b(true, BreakStyle::Cr);
  b.SetText("a\r\nb\nc");
  EXPECT_EQ(b.Text(), "a\rb\rc");
  EXPECT_EQ(b.Outward(b.Text()), "a\r\nb\r\nc");
  EXPECT_EQ(b.OutwardLength(), 7u);
  b.Select(b.Length(), b.Length());
  b.Replace("\r\nd", kNoLimit, true);
  EXPECT_EQ(b.Text(), "a\rb\rc\rd");
}

TEST(LineLayoutTest, LinesEndAtEveryKindOfBreak) {
  const TextMetrics m = TenPixels();
  LineLayout layout;
  const std::string text = "ab\r\ncd\neee\rf";
  layout.Build(text, true, m, 0);
  ASSERT_EQ(layout.Count(), 4u);
  EXPECT_EQ(layout.Line(0).start, 0u);
  EXPECT_EQ(layout.Line(0).end, 2u);
  EXPECT_EQ(layout.Line(1).start, 4u);
  EXPECT_EQ(layout.Line(2).start, 7u);
  EXPECT_EQ(layout.Line(2).width, 30);
  EXPECT_EQ(layout.Line(3).start, 11u);
  EXPECT_EQ(layout.MaxWidth(), 30);
  // A single line ignores breaks.
  layout.Build(text, false, m, 0);
  EXPECT_EQ(layout.Count(), 1u);
}

TEST(LineLayoutTest, WrapsAfterTheLastBlankThatFitsAndCutsLongWords) {
  const TextMetrics m = TenPixels();
  LineLayout layout;
  // 50 pixels hold five characters.
  const std::string text = "ab cd efghijklm";
  layout.Build(text, true, m, 50);
  ASSERT_EQ(layout.Count(), 3u);
  EXPECT_EQ(text.substr(layout.Line(0).start, layout.Line(0).end - layout.Line(0).start), "ab cd ");
  EXPECT_EQ(text.substr(layout.Line(1).start, layout.Line(1).end - layout.Line(1).start), "efghi");
  EXPECT_EQ(text.substr(layout.Line(2).start, layout.Line(2).end - layout.Line(2).start), "jklm");
  // Where a wrapped line ends, the position belongs to the next line.
  EXPECT_EQ(layout.LineOf(layout.Line(1).start), 1u);
}

TEST(LineLayoutTest, PositionsAndPixelsMeetAtTheNearestBoundary) {
  const TextMetrics m = TenPixels();
  LineLayout layout;
  const std::string text = "a\tb";
  layout.Build(text, true, m, 0);
  EXPECT_EQ(layout.XOf(text, 0, 1, m), 10);
  EXPECT_EQ(layout.XOf(text, 0, 2, m), 40);  // the tab reaches the stop
  EXPECT_EQ(layout.PosAt(text, 0, 4, m), 0u);
  EXPECT_EQ(layout.PosAt(text, 0, 6, m), 1u);
  EXPECT_EQ(layout.PosAt(text, 0, 1000, m), 3u);
  // The password mask measures every character as the mask.
  TextMetrics masked = m;
  masked.mask = '*';
  masked.advance[static_cast<unsigned char>('*')] = 7;
  layout.Build(text, false, masked, 0);
  EXPECT_EQ(layout.Line(0).width, 21);
}

}  // namespace
}  // namespace user::controls
