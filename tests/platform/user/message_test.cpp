// The queue: order of retrieval, filters, the quit flag, timers, other threads.
#include <atomic>
#include <thread>

#include "user_fixture.h"

namespace usertest {
namespace {

using MessageTest = UserTest;

// Takes messages without waiting, dispatching each, until the queue has nothing.
std::vector<UINT> Drain(HWND only = nullptr) {
  std::vector<UINT> got;
  MSG m;
  // A null window takes messages for every window and for none. Each message is removed before it
  // is dispatched, so a handler that peeks itself does not see it again.
  while (PeekMessageA(&m, only, 0, 0, PM_REMOVE)) {
    got.push_back(m.message);
    // The quit message is recorded but not dispatched, and whatever is still queued behind it
    // stays there.
    if (m.message == WM_QUIT) break;
    // Must come before the dispatch: it queues the character message for a key, which a later pass
    // of this loop then picks up.
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  return got;
}

TEST_F(MessageTest, PostedThenInputThenPaintThenTimer) {
  HWND h = ShownTop();
  Drain();
  // The sources are set up in the reverse of the order expected: first the timer, due after 10 of
  // the 20 ms, then the paint, the click and the posted messages. The result therefore depends on
  // the kind of message and not on which was raised first.
  SetTimer(h, 9, 10, nullptr);
  w32x::AdvanceVirtualClock(20);
  InvalidateRect(h, nullptr, FALSE);
  ASSERT_TRUE(w32x::MouseDown(h, 5, 5));
  PostMessageA(h, WM_USER + 1, 0, 0);
  PostMessageA(h, WM_USER + 2, 0, 0);
  MSG m;
  std::vector<UINT> order;
  // Bounded, because a paint that is not validated would come again and again and the loop would
  // not end.
  for (int i = 0; i < 5 && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE); ++i) {
    order.push_back(m.message);
    DispatchMessageA(&m);
  }
  EXPECT_EQ(Names(order), Names({WM_USER + 1, WM_USER + 2, WM_LBUTTONDOWN, WM_PAINT, WM_TIMER}));
  KillTimer(h, 9);
}

TEST_F(MessageTest, PaintComesOnlyWhenNothingElseWaitsAndUntilValidated) {
  HWND h = ShownTop();
  Drain();
  InvalidateRect(h, nullptr, TRUE);
  // Returning a value replaces the window's own handling, so the update region stays as it is
  // after the dispatch.
  SetHook([](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_PAINT) return 0;  // not validated: it comes again
    return std::nullopt;
  });
  MSG m;
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
  DispatchMessageA(&m);
  // The paint is still pending here, yet the posted message goes ahead of it.
  PostMessageA(h, WM_USER, 0, 0);
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
  // Without the hook the default handling validates the window, so this dispatch is the last and
  // the queue is empty afterwards.
  SetHook(nullptr);
  DispatchMessageA(&m);
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageTest, QuitComesOnceThePostedMessagesAreGone) {
  PostMessageA(nullptr, WM_USER + 1, 0, 0);
  // The quit request is a flag and not an entry in the queue. The message posted after it is
  // therefore still delivered before it.
  PostQuitMessage(7);
  PostMessageA(nullptr, WM_USER + 2, 0, 0);
  MSG m;
  EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), TRUE);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 1));
  EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), TRUE);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 2));
  // GetMessageA returns FALSE for WM_QUIT alone, which is what ends a normal message loop. The
  // exit code travels in wParam.
  EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), FALSE);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(m.wParam, 7u);
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) << "the quit message comes once";
}

TEST_F(MessageTest, TheLoopEndsWithTheQuitCodeAfterTheWindowIsDestroyed) {
  HWND h = ShownTop();
  SetHook([](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_DESTROY) PostQuitMessage(3);
    return std::nullopt;
  });
  // The only step destroys the window, and WM_DESTROY then asks to quit with 3. The loop must
  // return that code and not the one for a script that ran out.
  w32x::RunScript({[h] { DestroyWindow(h); }});
  EXPECT_EQ(w32x::RunMessageLoop(), 3);
  EXPECT_FALSE(IsWindow(h));
}

TEST_F(MessageTest, PeekFiltersAndNoRemove) {
  HWND top = MakeTop();
  HWND child = MakeChild(top, 1, 0, 0, 10, 10);
  HWND other = MakeTop();
  PostMessageA(other, WM_USER + 1, 0, 0);
  PostMessageA(child, WM_USER + 2, 0, 0);
  PostMessageA(nullptr, WM_USER + 3, 0, 0);
  PostMessageA(top, WM_USER + 4, 0, 0);
  MSG m;
  // The first message in the queue is for another window and is skipped. The child's message is
  // only looked at, so it is still there for the Drain below.
  ASSERT_TRUE(PeekMessageA(&m, top, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 2)) << "a window filter takes its children's messages too";
  // Both filters apply together: the child's WM_USER + 2 is ahead in the queue but lies outside
  // the range.
  ASSERT_TRUE(PeekMessageA(&m, top, WM_USER + 4, WM_USER + 9, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 4));
  ASSERT_TRUE(PeekMessageA(&m, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 3)) << "-1 takes messages posted to no window";
  EXPECT_EQ(m.hwnd, nullptr);
  // What the filters passed over is still queued, in the order it was posted.
  EXPECT_EQ(Names(Drain()), Names({WM_USER + 1, WM_USER + 2}));
  // An error gives -1 and not 0, so a loop that only tests for non-zero would go on running.
  EXPECT_EQ(GetMessageA(&m, reinterpret_cast<HWND>(0x777), 0, 0), -1);
  EXPECT_EQ(GetMessageA(nullptr, nullptr, 0, 0), -1);
}

TEST_F(MessageTest, MessagesOfADestroyedWindowAreDropped) {
  HWND h = MakeTop();
  PostMessageA(h, WM_USER, 0, 0);
  // The message is already queued when the window goes, and it must not be delivered to a handle
  // that no longer names a window.
  DestroyWindow(h);
  MSG m;
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageTest, MessagesThatCarryPointersCannotBePosted) {
  HWND h = MakeTop();
  // A posted message is handled after the caller has moved on, when a pointer in it may no longer
  // be valid. The refusal goes by the message number, since both parameters are zero here.
  for (UINT msg : {WM_SETTEXT, WM_GETTEXT, WM_CREATE, WM_WINDOWPOSCHANGED, WM_DRAWITEM}) {
    SetLastError(0);
    EXPECT_FALSE(PostMessageA(h, msg, 0, 0)) << MessageName(msg);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MESSAGE_SYNC_ONLY));
  }
}

// A timer procedure is a plain function without a context argument, so the count has to be global.
// The test resets it before use.
int g_ticks = 0;
void CALLBACK CountTicks(HWND, UINT, UINT_PTR, DWORD) { ++g_ticks; }

TEST_F(MessageTest, TimersFollowTheVirtualClock) {
  HWND h = MakeTop();
  EXPECT_EQ(SetTimer(h, 5, 100, nullptr), 5u);
  MSG m;
  // One millisecond short of the period: 99 gives nothing, and 99 + 1 = 100 makes the timer due.
  w32x::AdvanceVirtualClock(99);
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  w32x::AdvanceVirtualClock(1);
  // Looking without removing does not use up the tick, so the next call finds it again.
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(m.hwnd, h);
  EXPECT_EQ(m.wParam, 5u);
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) << "the next tick is a period later";
  // Late timers do not catch up: one message for three periods.
  w32x::AdvanceVirtualClock(300);
  EXPECT_EQ(Names(Drain()), Names({WM_TIMER}));
  EXPECT_TRUE(KillTimer(h, 5));
  EXPECT_FALSE(KillTimer(h, 5));
  w32x::AdvanceVirtualClock(500);
  EXPECT_TRUE(Drain().empty());

  g_ticks = 0;
  // Without a window the system picks the id, and the returned value is the one KillTimer needs
  // later.
  const UINT_PTR id = SetTimer(nullptr, 0, 50, CountTicks);
  ASSERT_NE(id, 0u);
  w32x::AdvanceVirtualClock(50);
  EXPECT_EQ(Names(Drain()), Names({WM_TIMER}));
  EXPECT_EQ(g_ticks, 1) << "DispatchMessageA calls the timer procedure";
  // A WM_TIMER naming a procedure no timer registered calls nothing.
  MSG forged{nullptr, WM_TIMER, 999, reinterpret_cast<LPARAM>(CountTicks), 0, {}};
  // The timer with CountTicks is still alive here, so the procedure's address in lParam is not
  // enough to have it called.
  DispatchMessageA(&forged);
  EXPECT_EQ(g_ticks, 1);
  KillTimer(nullptr, id);

  SetTimer(h, 6, 100, nullptr);
  DestroyWindow(h);
  w32x::AdvanceVirtualClock(100);
  EXPECT_TRUE(Drain().empty()) << "a window's timers go with it";
}

TEST_F(MessageTest, TranslateMessageTypesTheHostsCharacter) {
  HWND h = ShownTop();
  Drain();
  ClearLog();
  // The key comes with the character the host typed. The Return and Alt+X presses below name none,
  // yet they produce '\r' and 'x'.
  w32x::PressKey('A', 'a');
  w32x::PressKey(VK_RETURN);
  w32x::KeyDown(VK_MENU);
  w32x::PressKey('X');
  w32x::KeyUp(VK_MENU);
  Drain();
  const std::vector<UINT> keys = {WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCHAR};
  // The character comes between key down and key up, although the key up was already waiting when
  // it was made. With Alt held the system forms appear instead, and the first and last of them
  // belong to the Alt key itself.
  EXPECT_EQ(Names(MessagesOf(h, keys)), Names({WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_KEYDOWN, WM_CHAR, WM_KEYUP,
                                               WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP, WM_SYSKEYUP}));
  const std::vector<Logged> chars = EntriesOf(h, WM_CHAR);
  ASSERT_EQ(chars.size(), 2u);
  EXPECT_EQ(chars[0].wparam, static_cast<WPARAM>('a'));
  EXPECT_EQ(chars[1].wparam, static_cast<WPARAM>('\r'));
  EXPECT_EQ(EntriesOf(h, WM_SYSCHAR).at(0).wparam, static_cast<WPARAM>('x'));
  // Entry 0 is the Alt key going down, and entry 1 is X pressed while Alt is held.
  EXPECT_NE(EntriesOf(h, WM_SYSKEYDOWN).at(1).lparam & (1 << 29), 0) << "the Alt context bit";
}

TEST_F(MessageTest, InvalidateRectFromAnotherThreadWakesTheLoopAndPaintsOnTheGuiThread) {
  HWND h = ShownTop();
  Drain();
  const std::thread::id gui = std::this_thread::get_id();
  // Atomic, so that a paint run on the wrong thread would be recorded without a data race.
  std::atomic<bool> paintedOnGui{false};
  SetHook([&](HWND w, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (w == h && m == WM_PAINT) {
      paintedOnGui = std::this_thread::get_id() == gui;
      PAINTSTRUCT ps;
      // Validates the window. Otherwise the paint would stay pending.
      BeginPaint(w, &ps);
      EndPaint(w, &ps);
      PostQuitMessage(0);
      return 0;
    }
    return std::nullopt;
  });
  // No idle handler: GetMessageA blocks in the host until the other thread's request
  // wakes it.
  std::thread other([h] { EXPECT_TRUE(InvalidateRect(h, nullptr, TRUE)); });
  // The request may arrive before the loop starts to wait or while it waits. The loop has to end
  // in both cases.
  EXPECT_EQ(w32x::RunMessageLoop(), 0);
  other.join();
  EXPECT_TRUE(paintedOnGui);
}

TEST_F(MessageTest, PostFromAnotherThreadWakesTheLoop) {
  HWND h = MakeTop();
  std::thread other([h] {
    EXPECT_TRUE(PostMessageA(h, WM_USER + 3, 1, 2));
    // The quit flag set from this thread ends the GUI thread's loop. It is set after the post, and
    // posted messages go first in any case.
    PostQuitMessage(4);
  });
  MSG m;
  ASSERT_EQ(GetMessageA(&m, nullptr, 0, 0), TRUE);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 3));
  EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), FALSE);
  EXPECT_EQ(m.wParam, 4u);
  other.join();
}

TEST_F(MessageTest, SendMessageFromAnotherThreadRunsOnTheGuiThread) {
  HWND h = MakeTop();
  const std::thread::id gui = std::this_thread::get_id();
  std::atomic<bool> onGui{false};
  std::atomic<bool> inSend{false};
  SetHook([&](HWND, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_USER + 7) {
      onGui = std::this_thread::get_id() == gui;
      inSend = InSendMessage() != FALSE;
      return static_cast<LRESULT>(wp * 2);
    }
    return std::nullopt;
  });
  std::atomic<LRESULT> result{0};
  std::thread other([&] {
    // Blocks until the hook has returned on the GUI thread. The result is therefore stored before
    // the quit request that ends the loop.
    result = SendMessageA(h, WM_USER + 7, 21, 0);
    PostQuitMessage(0);
  });
  // The loop must run before the join. The other thread waits for this one to handle its message,
  // so joining first would leave both waiting.
  EXPECT_EQ(w32x::RunMessageLoop(), 0);
  other.join();
  // The hook returns wParam * 2, so 21 comes back as 42 through SendMessageA on the other thread.
  EXPECT_EQ(result.load(), 42);
  EXPECT_TRUE(onGui);
  EXPECT_TRUE(inSend);
  // InSendMessage is true only while a message sent by another thread is being handled.
  EXPECT_FALSE(InSendMessage());
}

TEST_F(MessageTest, ScriptStepsRunOnlyWhenEverythingIsHandled) {
  HWND h = ShownTop();
  std::vector<std::string> trace;
  SetHook([&](HWND w, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (w == h && m == WM_PAINT) trace.push_back("paint");
    if (w == h && m == WM_USER) trace.push_back("user");
    return std::nullopt;
  });
  w32x::RunScript({
      [&] {
        trace.push_back("step 1");
        InvalidateRect(h, nullptr, TRUE);
        PostMessageA(h, WM_USER, 0, 0);
      },
      [&] { trace.push_back("step 2"); },
  });
  // No step asks to quit, so the loop ends by itself with this code once the steps have run out.
  EXPECT_EQ(w32x::RunMessageLoop(), w32x::kScriptExhausted);
  // Step 1 invalidates before it posts, yet "user" precedes "paint", and step 2 waits until both
  // are done.
  EXPECT_EQ(trace, (std::vector<std::string>{"step 1", "user", "paint", "step 2"}));
  EXPECT_TRUE(w32x::ScriptFinished());
}

// A program that polls with PeekMessageA instead of waiting in GetMessageA: its empty
// peeks are its idle time, so a script drives it as it drives a waiting one, in the
// same order; a step that polls itself does not run the steps after it.
TEST_F(MessageTest, ScriptStepsRunFromThePeeksOfAPollingProgram) {
  HWND h = ShownTop();
  std::vector<std::string> trace;
  SetHook([&](HWND w, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (w == h && m == WM_PAINT) trace.push_back("paint");
    if (w == h && m == WM_USER) trace.push_back("user");
    return std::nullopt;
  });
  w32x::RunScript({
      [&] {
        trace.push_back("step 1");
        InvalidateRect(h, nullptr, TRUE);
        PostMessageA(h, WM_USER, 0, 0);
        MSG inner;
        // Peeks from inside a step and stops when WM_USER is in front, leaving it queued for the
        // outer loop. These peeks must not start step 2.
        while (PeekMessageA(&inner, nullptr, 0, 0, PM_NOREMOVE) && inner.message != WM_USER) {
        }
      },
      [&] { trace.push_back("step 2"); },
  });
  MSG msg = {};
  int emptyPeeks = 0;
  while (msg.message != WM_QUIT) {
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message != WM_QUIT) DispatchMessageA(&msg);
    } else {
      // The limit turns a script that never advances into a failed test instead of an endless
      // loop.
      ASSERT_LT(++emptyPeeks, 1000) << "the script does not run from empty peeks";
    }
  }
  // A polling program sees the end of the script as a quit message, with the code in wParam.
  EXPECT_EQ(static_cast<int>(msg.wParam), w32x::kScriptExhausted);
  EXPECT_EQ(trace, (std::vector<std::string>{"step 1", "user", "paint", "step 2"}));
  EXPECT_TRUE(w32x::ScriptFinished());
}

}  // namespace
}  // namespace usertest
