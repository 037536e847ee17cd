// The tooltip: its tools, and the tip that shows after the mouse rests on a tool and
// goes when it leaves.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "comctl_fixture.h"
#include "support/message_table.h"

namespace {

using comctl_test::ComctlTest;
using comctl_test::RectText;
using testsupport::Ptr;
using testsupport::RunMessageTable;

// Tests a tooltip owned by the form: first its list of tools, then the tip window that appears
// when the mouse rests on a tool. Tool builds a description, Add registers it and Text reads its
// text back; a tool is identified by its window and id together. Most tests let the tooltip watch
// the form's mouse messages itself, move the mouse and wait around the delay of 500 ms; the last
// one relays the messages by hand. Showing and hiding is checked by the window's visibility and by
// the notifications that reach the form.
class TooltipTest : public ComctlTest {
 protected:
  void SetUp() override {
    ComctlTest::SetUp();
    InitCommonControls();
    // The form is the owner, so it receives the notifications, and Windows destroys the tip along
    // with it. A failed ASSERT_NE in SetUp keeps the test body from running with a null window.
    tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, 0x00000001, 0, 0, 0, 0, form, nullptr, nullptr, nullptr);
    ASSERT_NE(tip, nullptr);
  }

  // The default rectangle is in the form's client coordinates. The tests rely on it: (50, 40) lies
  // inside, (200, 150) and (300, 200) lie outside. With TTF_SUBCLASS the tooltip sees the form's
  // mouse messages without being told.
  TOOLINFOA Tool(UINT_PTR id, const char* text, UINT flags = TTF_SUBCLASS) const {
    TOOLINFOA tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = flags;
    tool.hwnd = form;
    tool.uId = id;
    tool.rect = RECT{20, 20, 120, 70};
    tool.lpszText = const_cast<LPSTR>(text);
    return tool;
  }

  bool Add(const TOOLINFOA& tool) const { return SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool)); }

  std::string Text(UINT_PTR id, WPARAM capacity = 80) const {
    char buffer[100];
    // Filled with a visible character so that an empty result has to come from the tooltip writing
    // a terminator, not from a buffer that was blank to begin with.
    std::memset(buffer, '#', sizeof(buffer));
    TOOLINFOA tool = Tool(id, nullptr);
    tool.lpszText = buffer;
    SendMessageA(tip, TTM_GETTEXTA, capacity, reinterpret_cast<LPARAM>(&tool));
    return buffer;
  }

  HWND tip = nullptr;
};

TEST_F(TooltipTest, ToolsAreAddedReadUpdatedAndDeleted) {
  ASSERT_TRUE(Add(Tool(1, "Open a file")));
  ASSERT_TRUE(Add(Tool(2, "Save")));
  EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 2);
  EXPECT_EQ(Text(1), "Open a file");
  // The capacity counts the terminator, so 5 leaves room for four characters.
  EXPECT_EQ(Text(1, 5), "Open");
  EXPECT_EQ(Text(9), "") << "an unknown tool has no text";

  TOOLINFOA update = Tool(2, "Save all");
  SendMessageA(tip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&update));
  EXPECT_EQ(Text(2), "Save all");

  // The window and id select the tool; the rest is filled in by the tooltip. The rectangle is
  // cleared first, so a right edge of 120 can only come from the stored tool.
  TOOLINFOA info = Tool(2, nullptr);
  char buffer[80] = {};
  info.lpszText = buffer;
  info.rect = RECT{};
  ASSERT_TRUE(SendMessageA(tip, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&info)));
  EXPECT_EQ(info.rect.right, 120);
  EXPECT_STREQ(buffer, "Save all");

  TOOLINFOA gone = Tool(1, nullptr);
  SendMessageA(tip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&gone));
  EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1);

  TOOLINFOA shortInfo = Tool(3, "x");
  // Eight bytes is less than the structure needs, so the tooltip must refuse it instead of reading
  // fields the caller did not promise. A null pointer is refused as well.
  shortInfo.cbSize = 8;
  EXPECT_FALSE(Add(shortInfo));
  EXPECT_FALSE(SendMessageA(tip, TTM_ADDTOOLA, 0, 0));
}

TEST_F(TooltipTest, RestingOnAToolShowsTheTipAfterTheDelay) {
  ASSERT_TRUE(Add(Tool(1, "Open a file")));
  Show();
  ASSERT_TRUE(w32x::MouseMove(form, 50, 40));
  Pump();
  // Checked on both sides of the delay: hidden after 400 ms, visible once 500 ms have passed.
  Wait(400);
  EXPECT_FALSE(IsWindowVisible(tip));
  Wait(100);
  ASSERT_TRUE(IsWindowVisible(tip));
  EXPECT_EQ(Codes(), (std::vector<UINT>{TTN_SHOW}));
  EXPECT_EQ(Messages(WM_NOTIFY)[0].header.hwndFrom, tip);

  // Below the cursor, the size of its text, in the info colours.
  RECT at{};
  GetWindowRect(tip, &at);
  POINT cursor{50, 40};
  // GetWindowRect answers in screen coordinates, so the cursor position has to be converted before
  // the two are compared.
  ClientToScreen(form, &cursor);
  EXPECT_GT(at.top, cursor.y) << RectText(at);
  EXPECT_LE(at.left, cursor.x + 1);
  RECT client{};
  GetClientRect(tip, &client);
  EXPECT_EQ(w32x::ClientPixel(tip, 2, 2), GetSysColor(COLOR_INFOBK));
  EXPECT_EQ(w32x::ClientPixel(tip, 0, 0), GetSysColor(COLOR_WINDOWFRAME));
  // The text inside the frame (which is black too), with a margin.
  RECT inside = client;
  // Leaves out the one-pixel frame; otherwise the box around the text pixels would be the whole
  // window.
  InflateRect(&inside, -1, -1);
  const RECT ink = InkBox(tip, GetSysColor(COLOR_INFOTEXT), &inside);
  // Columns 0 to 2 hold no text: one pixel of frame and at least two of margin. The same is asked
  // of the right side.
  EXPECT_GE(ink.left, 3) << RectText(ink);
  EXPECT_LE(ink.right, client.right - 3) << RectText(ink);
  // Wide enough to be a line of text and not a stray mark or single letter.
  EXPECT_GT(ink.right - ink.left, 30);

  // Off the tool, within the same window: it goes at once.
  ASSERT_TRUE(w32x::MouseMove(form, 200, 150));
  Pump();
  EXPECT_FALSE(IsWindowVisible(tip));
  EXPECT_EQ(Codes(), (std::vector<UINT>{TTN_SHOW, TTN_POP}));
}

TEST_F(TooltipTest, PassingOverAToolShowsNothing) {
  ASSERT_TRUE(Add(Tool(1, "Open a file")));
  Show();
  ASSERT_TRUE(w32x::MouseMove(form, 50, 40));
  Pump();
  // Well short of the 500 ms delay. The long wait after leaving gives a timer that was not
  // cancelled time to fire and show the tip wrongly.
  Wait(200);
  ASSERT_TRUE(w32x::MouseMove(form, 300, 200));
  Pump();
  Wait(1000);
  EXPECT_FALSE(IsWindowVisible(tip));
  EXPECT_TRUE(Codes().empty());
}

TEST_F(TooltipTest, LeavingTheToolWindowHidesTheTip) {
  // Without SS_NOTIFY a static control lets the mouse through to the window behind it, and the
  // form would go on hearing the moves.
  const HWND other = Create("STATIC", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 200, 150, 100, 60, 5);
  ASSERT_TRUE(Add(Tool(1, "Open a file")));
  Show();
  ASSERT_TRUE(w32x::MouseMove(form, 50, 40));
  Pump();
  Wait(500);
  ASSERT_TRUE(IsWindowVisible(tip));
  // The form hears nothing of the mouse once it is over another window.
  ASSERT_TRUE(w32x::MouseMove(other, 10, 10));
  Pump();
  // No mouse message tells the form that the cursor has left, so the tooltip is given a little
  // time to find out by itself.
  Wait(100);
  EXPECT_FALSE(IsWindowVisible(tip));
}

TEST_F(TooltipTest, AWindowCanBeATool) {
  const HWND button = Create("BUTTON", WS_CHILD | WS_VISIBLE, 200, 150, 80, 30, 6, 0, nullptr, "OK");
  // TTF_IDISHWND makes the id a window handle and the whole window the tool, so the rectangle
  // filled in by Tool plays no part. The subclassing then applies to the button, which is where
  // the mouse messages go.
  TOOLINFOA tool = Tool(reinterpret_cast<UINT_PTR>(button), "Accept", TTF_IDISHWND | TTF_SUBCLASS);
  ASSERT_TRUE(Add(tool));
  Show();
  ASSERT_TRUE(w32x::MouseMove(button, 10, 10));
  Pump();
  Wait(500);
  EXPECT_TRUE(IsWindowVisible(tip));
  // A click puts it away.
  ASSERT_TRUE(w32x::Click(button, 10, 10));
  Pump();
  EXPECT_FALSE(IsWindowVisible(tip));
}

TEST_F(TooltipTest, TheOwnerCanGiveTheTextOnRequest) {
  // The callback value stands in place of text: the tooltip asks its owner with TTN_GETDISPINFOA
  // whenever it needs the words.
  ASSERT_TRUE(Add(Tool(4, LPSTR_TEXTCALLBACKA)));
  SetHook([](HWND, UINT msg, WPARAM, LPARAM lparam) -> std::optional<LRESULT> {
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lparam)->code == TTN_GETDISPINFOA) {
      auto* info = reinterpret_cast<NMTTDISPINFOA*>(lparam);
      // idFrom carries the tool's id, so an answer of "wrong tool" shows that the request named
      // another one. Both strings fit the 80 characters of szText.
      std::strcpy(info->szText, info->hdr.idFrom == 4 ? "asked for" : "wrong tool");
      return 0;
    }
    return std::nullopt;
  });
  // Reading the text by message goes through the same request as showing the tip does.
  EXPECT_EQ(Text(4), "asked for");
  Show();
  ASSERT_TRUE(w32x::MouseMove(form, 50, 40));
  Pump();
  Wait(500);
  EXPECT_TRUE(IsWindowVisible(tip));
  EXPECT_GT(CountPixels(tip, GetSysColor(COLOR_INFOTEXT)), 20);
}

TEST_F(TooltipTest, InactiveTooltipShowsNothingAndPopHides) {
  ASSERT_TRUE(Add(Tool(1, "Open a file")));
  Show();
  SendMessageA(tip, TTM_ACTIVATE, FALSE, 0);
  ASSERT_TRUE(w32x::MouseMove(form, 50, 40));
  Pump();
  // Longer than the delay, so the tip would be up by now if the tooltip were active.
  Wait(600);
  EXPECT_FALSE(IsWindowVisible(tip));

  SendMessageA(tip, TTM_ACTIVATE, TRUE, 0);
  ASSERT_TRUE(w32x::MouseMove(form, 60, 45));
  // Leaving and coming back makes the last move a fresh arrival on the tool, which starts the
  // delay anew.
  ASSERT_TRUE(w32x::MouseMove(form, 300, 200));
  ASSERT_TRUE(w32x::MouseMove(form, 60, 45));
  Pump();
  Wait(500);
  ASSERT_TRUE(IsWindowVisible(tip));
  SendMessageA(tip, TTM_POP, 0, 0);
  // Checked without pumping: the tip must be gone by the time TTM_POP returns.
  EXPECT_FALSE(IsWindowVisible(tip));
}

// The delay, relay, current-tool, tool-change, width and colour messages, with their
// documented answers and effects. The tool is not subclassed: the mouse reaches the
// tooltip only through TTM_RELAYEVENT.
TEST_F(TooltipTest, MessagesAnswerAsDocumented) {
  ASSERT_TRUE(Add(Tool(1, "Open a file from the disk", 0)));
  Show();
  ASSERT_TRUE(w32x::MouseMove(form, 50, 40));  // where the cursor is, for the tip's checks
  Pump();
  Log().clear();
  // Messages made by hand for relaying. Their lParam holds client coordinates: the first two fall
  // inside the tool's rectangle, the third outside it.
  MSG move{form, WM_MOUSEMOVE, 0, MAKELPARAM(50, 40), 0, {50, 40}};
  MSG click{form, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 40), 0, {50, 40}};
  MSG away{form, WM_MOUSEMOVE, 0, MAKELPARAM(300, 200), 0, {300, 200}};
  // Id 0 is no tool of this tooltip, so the id of 1 checked later must have been written by it.
  TOOLINFOA current = Tool(0, nullptr);
  TOOLINFOA moved = Tool(1, nullptr, 0);
  // The new rectangle starts at x = 200, so the relayed point (50, 40) no longer hits the tool.
  moved.rect = RECT{200, 20, 260, 70};
  TOOLINFOA changed = Tool(1, "Changed", 0);
  // Two unusual colours, unlikely to be in the tip already, so finding them in its pixels shows
  // that the colour messages took effect.
  const COLORREF back = RGB(10, 200, 30), ink = RGB(200, 20, 140);
  const auto delay = [&](WPARAM which) { return SendMessageA(tip, TTM_GETDELAYTIME, which, 0); };
  const auto tipSize = [&] {
    RECT r;
    GetWindowRect(tip, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
  };
  // Set when the tip first shows, with no width limit, and compared with the wrapped tip several
  // rows later.
  SIZE oneLine{};

  // One tooltip runs through all rows, so the order matters: the delays set early decide the waits
  // later, and the move off the tool after the click lets the next move count as a new arrival.
  RunMessageTable(
      tip,
      {
          {"GETDELAYTIME initial: the double-click time", TTM_GETDELAYTIME, TTDT_INITIAL, 0, 500},
          {"GETDELAYTIME auto-pop: ten times the initial", TTM_GETDELAYTIME, TTDT_AUTOPOP, 0, 5000},
          {"GETDELAYTIME reshow: a fifth of the initial", TTM_GETDELAYTIME, TTDT_RESHOW, 0, 100},
          {"SETDELAYTIME automatic sets all three in proportion", TTM_SETDELAYTIME, TTDT_AUTOMATIC, 1000, std::nullopt,
           [&] {
             // The proportions hold for any initial delay: 1000 gives 10 * 1000 = 10000 for
             // auto-pop and 1000 / 5 = 200 for reshow.
             EXPECT_EQ(delay(TTDT_INITIAL), 1000);
             EXPECT_EQ(delay(TTDT_AUTOPOP), 10000);
             EXPECT_EQ(delay(TTDT_RESHOW), 200);
           }},
          {"SETDELAYTIME automatic -1: the defaults", TTM_SETDELAYTIME, TTDT_AUTOMATIC, -1, std::nullopt,
           [&] {
             EXPECT_EQ(delay(TTDT_INITIAL), 500);
             EXPECT_EQ(delay(TTDT_AUTOPOP), 5000);
           }},
          {"SETDELAYTIME initial alone", TTM_SETDELAYTIME, TTDT_INITIAL, 300, std::nullopt,
           [&] {
             // Setting one delay leaves the others alone, so auto-pop is not rescaled to 3000. The
             // rows below rely on these 300 ms.
             EXPECT_EQ(delay(TTDT_INITIAL), 300);
             EXPECT_EQ(delay(TTDT_AUTOPOP), 5000);
           }},

          {"GETCURRENTTOOLA: none before a tip shows", TTM_GETCURRENTTOOLA, 0, 0, FALSE},
          {"RELAYEVENT of a move onto the tool: the tip shows after the initial delay", TTM_RELAYEVENT, 0, Ptr(&move),
           std::nullopt,
           [&] {
             // Tests the delay to the millisecond: hidden at 299, visible at 300.
             Wait(299);
             EXPECT_FALSE(IsWindowVisible(tip));
             Wait(1);
             EXPECT_TRUE(IsWindowVisible(tip));
             oneLine = tipSize();
           }},
          {"GETCURRENTTOOLA without a structure: whether there is one", TTM_GETCURRENTTOOLA, 0, 0, TRUE},
          {"GETCURRENTTOOLA fills the structure", TTM_GETCURRENTTOOLA, 0, Ptr(&current), TRUE,
           [&] {
             EXPECT_EQ(current.uId, UINT_PTR{1});
             EXPECT_EQ(current.hwnd, form);
           }},
          {"RELAYEVENT of a click hides the tip", TTM_RELAYEVENT, 0, Ptr(&click), std::nullopt,
           [&] {
             Pump();
             EXPECT_FALSE(IsWindowVisible(tip));
           }},
          {"RELAYEVENT of a move off the tool", TTM_RELAYEVENT, 0, Ptr(&away), std::nullopt},

          {"SETMAXTIPWIDTH: the previous width, -1 at first", TTM_SETMAXTIPWIDTH, 0, 60, -1},
          {"GETMAXTIPWIDTH", TTM_GETMAXTIPWIDTH, 0, 0, 60},
          {"SETTIPBKCOLOR", TTM_SETTIPBKCOLOR, static_cast<WPARAM>(back), 0, std::nullopt},
          {"SETTIPTEXTCOLOR", TTM_SETTIPTEXTCOLOR, static_cast<WPARAM>(ink), 0, std::nullopt},
          {"RELAYEVENT: the tip again, broken into lines and in the new colours", TTM_RELAYEVENT, 0, Ptr(&move),
           std::nullopt,
           [&] {
             Wait(300);
             ASSERT_TRUE(IsWindowVisible(tip));
             EXPECT_LT(tipSize().cx, oneLine.cx);
             // The 6 pixels taken off stand for the frame and margins, which do not double with
             // the lines. A one-line tip 19 high would leave 13 for text, so the wrapped tip must
             // be at least 26 high.
             EXPECT_GE(tipSize().cy, 2 * (oneLine.cy - 6)) << "at least two lines of text";
             EXPECT_GT(CountPixels(tip, back), 0);
             EXPECT_GT(CountPixels(tip, ink), 0);
           }},
          {"SETTOOLINFOA changes the tool's text", TTM_SETTOOLINFOA, 0, Ptr(&changed), std::nullopt,
           [&] { EXPECT_EQ(Text(1), "Changed"); }},
          {"NEWTOOLRECTA moves the tool away from the mouse", TTM_NEWTOOLRECTA, 0, Ptr(&moved), std::nullopt,
           [&] {
             // Tool fills in the old rectangle, so a match with the new one shows that the tooltip
             // stored the change and wrote it back.
             TOOLINFOA info = Tool(1, nullptr, 0);
             ASSERT_TRUE(SendMessageA(tip, TTM_GETTOOLINFOA, 0, Ptr(&info)));
             EXPECT_EQ(RectText(info.rect), RectText(moved.rect));
           }},
          {"RELAYEVENT of a move where the tool was: no tool there now", TTM_RELAYEVENT, 0, Ptr(&move), std::nullopt,
           [&] {
             // More than three times the initial delay of 300 ms, so a tip still tied to the old
             // rectangle would have shown.
             Wait(1000);
             EXPECT_FALSE(IsWindowVisible(tip));
           }},
          {"SETMAXTIPWIDTH -1: any width again", TTM_SETMAXTIPWIDTH, 0, -1, 60},
      });
}

}  // namespace
