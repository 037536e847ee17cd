// The headless host: memory surfaces, what reaches their screens, scripted input,
// waits and wakes, and the choice of host.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "host/host.h"
#include "w32x/clock.h"
#include "w32x/headless.h"
#include "win32.h"

namespace {

using host::Event;
using host::EventKind;

// Gives each test a HeadlessHost of its own and a clock that moves only when a test advances it,
// so time stamps don't depend on the speed of the machine. A test scripts input through the Inject
// calls or draws through Present, then checks what PollEvent, Wait or FindSurface make of it.
// gtest builds a new fixture object per test, so queued events and surfaces never carry over to
// the next one.
class HeadlessTest : public ::testing::Test {
 protected:
  // The clock is set through a free function and not through the host, so it is set back to 500
  // before each test, whatever the test before it added.
  void SetUp() override { w32x::UseVirtualClock(500); }

  // Polls until PollEvent reports nothing more, so the queue is empty afterwards and the events
  // stand in the order they came out.
  std::vector<Event> Drain() {
    std::vector<Event> events;
    Event event;
    while (headless.PollEvent(&event)) events.push_back(event);
    return events;
  }

  w32x::HeadlessHost headless;
};

TEST_F(HeadlessTest, InjectedEventsComeOutInOrderStampedWithTimeAndHeldModifiers) {
  // No surface with this id is created here: the events only have to carry the id back.
  const host::SurfaceId s = 7;
  headless.InjectMouseMove(s, 3, 4);
  headless.InjectKey(s, VK_SHIFT, true);
  w32x::AdvanceVirtualClock(10);
  headless.InjectMouseButton(s, 2, true, 5, 6);
  headless.InjectKey(s, VK_CONTROL, true);
  headless.InjectText(s, "a\xE9");
  headless.InjectKey(s, VK_SHIFT, false);
  headless.InjectKey(s, VK_MENU, true, true);
  headless.InjectMouseWheel(s, -120, 1, 2);
  // Only kind and surface are filled in. The table below expects time 510 and the held Ctrl and
  // Alt on this event too, so Inject has to add them itself.
  Event focus;
  focus.kind = EventKind::FocusLost;
  focus.surface = s;
  headless.Inject(focus);
  headless.InjectClose(s);
  // Ten Inject calls give eleven events, because InjectText queues one Text event for each of its
  // two bytes.
  EXPECT_EQ(headless.PendingEvents(), 11u);

  const std::vector<Event> events = Drain();
  // The loop below indexes a table of eleven rows by event number, so a wrong count has to end the
  // test here.
  ASSERT_EQ(events.size(), 11u);
  struct Expected {
    EventKind kind;
    uint32_t modifiers;
    uint32_t time;
  };
  const uint32_t kAlt = host::kModAlt;
  // The modifiers include the effect of the event's own key: Shift going down already carries
  // MK_SHIFT, and Shift coming up carries only MK_CONTROL. The time is that of the injection and
  // not of the poll: the two events queued before the clock advanced by 10 say 500, the rest 510.
  const Expected expected[] = {
      {EventKind::MouseMove, 0, 500},
      {EventKind::Key, MK_SHIFT, 500},
      {EventKind::MouseButton, MK_SHIFT, 510},
      {EventKind::Key, MK_SHIFT | MK_CONTROL, 510},
      {EventKind::Text, MK_SHIFT | MK_CONTROL, 510},
      {EventKind::Text, MK_SHIFT | MK_CONTROL, 510},
      {EventKind::Key, MK_CONTROL, 510},
      {EventKind::Key, MK_CONTROL | kAlt, 510},
      {EventKind::MouseWheel, MK_CONTROL | kAlt, 510},
      {EventKind::FocusLost, MK_CONTROL | kAlt, 510},
      {EventKind::CloseRequest, MK_CONTROL | kAlt, 510},
  };
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].kind, expected[i].kind) << i;
    EXPECT_EQ(events[i].surface, s) << i;
    EXPECT_EQ(events[i].modifiers, expected[i].modifiers) << i;
    EXPECT_EQ(events[i].time, expected[i].time) << i;
  }
  EXPECT_EQ(events[0].x, 3);
  EXPECT_EQ(events[0].y, 4);
  EXPECT_EQ(events[2].button, 2);
  EXPECT_TRUE(events[2].down);
  EXPECT_EQ(events[2].x, 5);
  EXPECT_EQ(events[2].y, 6);
  EXPECT_EQ(events[3].vk, static_cast<uint32_t>(VK_CONTROL));
  EXPECT_EQ(events[4].ch, 'a');
  EXPECT_EQ(events[5].ch, '\xE9');
  EXPECT_FALSE(events[6].down);
  EXPECT_TRUE(events[7].repeat);
  EXPECT_EQ(events[8].delta, -120);
  EXPECT_EQ(headless.PendingEvents(), 0u);
}

// The sleep makes it likely that Wait is already blocking when the wake comes. A wake is no event,
// so nothing is pending afterwards.
TEST_F(HeadlessTest, WakeFromAnotherThreadEndsABlockingWait) {
  std::thread waker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    headless.Wake();
  });
  headless.Wait(-1);
  waker.join();
  EXPECT_EQ(headless.PendingEvents(), 0u);
}

// The check is that Wait(-1) returns at all: a host that forgot the earlier wake would hang here
// and never reach SUCCEED.
TEST_F(HeadlessTest, AWakeBeforeTheWaitIsNotLost) {
  headless.Wake();
  headless.Wait(-1);
  SUCCEED();
}

// An injection both ends the wait and stays queued: Wait doesn't consume the event, so one is
// still pending for PollEvent.
TEST_F(HeadlessTest, AnInjectionFromAnotherThreadEndsABlockingWait) {
  std::thread injector([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    headless.InjectClose(1);
  });
  headless.Wait(-1);
  injector.join();
  EXPECT_EQ(headless.PendingEvents(), 1u);
}

TEST_F(HeadlessTest, AWaitWithATimeoutEndsWhenVirtualTimeReachesIt) {
  std::atomic<bool> done{false};
  // Virtual time stands still unless somebody advances it, and this thread is blocked in Wait, so
  // a second thread adds 10 about every real millisecond. It goes on until done is set, however
  // long Wait takes to notice.
  std::thread clock([&] {
    while (!done.load()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      w32x::AdvanceVirtualClock(10);
    }
  });
  const DWORD start = GetTickCount();
  headless.Wait(100);
  const DWORD woke = GetTickCount();
  done = true;
  clock.join();
  // The clock thread may advance once more between the end of Wait and the second reading, so the
  // difference can be above 100 but must not be below it.
  EXPECT_GE(woke - start, 100u);
}

TEST_F(HeadlessTest, IdleHandlerRunsInWaitInsteadOfBlocking) {
  int runs = 0;
  headless.SetIdleHandler([&] {
    ++runs;
    headless.InjectMouseButton(1, 1, true, 2, 3);
  });
  // Nothing is pending, so Wait calls the handler, and the button press it injects lets even an
  // endless wait return.
  headless.Wait(-1);
  EXPECT_EQ(runs, 1);
  // Something is pending: Wait returns at once and leaves the script alone.
  headless.Wait(-1);
  EXPECT_EQ(runs, 1);
  // One event shows that the second Wait neither ran the handler nor consumed anything. Draining
  // it leaves the queue empty, so the next Wait calls the handler again.
  ASSERT_EQ(Drain().size(), 1u);

  headless.Wait(-1);
  EXPECT_EQ(runs, 2);
  Drain();

  // Without a handler Wait blocks again.
  headless.SetIdleHandler(nullptr);
  std::thread waker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    headless.Wake();
  });
  headless.Wait(-1);
  waker.join();
  EXPECT_EQ(runs, 2);
}

// A view whose pixel at (x, y) is (x + 1) * 256 + y + 1, so every pixel is distinct.
struct Pattern {
  Pattern(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) pixels[static_cast<size_t>(y) * width + x] = At(x, y);
    }
  }
  // At(0, 0) is 257 and At(2, 1) is 3 * 256 + 2 = 770. No value is 0, so a copied pixel can't be
  // mistaken for one that was never written.
  static uint32_t At(int x, int y) { return static_cast<uint32_t>((x + 1) * 256 + y + 1); }
  // The view points into pixels and owns nothing, so the Pattern must outlive it. The pitch is in
  // bytes: 40 for a width of 10.
  host::PixelView View() { return {pixels.data(), width, height, width * 4}; }
  int width, height;
  std::vector<uint32_t> pixels;
};

// Compares a surface's screen with the expected picture and names the first wrong pixel.
void ExpectScreen(const w32x::HeadlessSurface& surface, const std::function<uint32_t(int, int)>& expected) {
  // The loops take their bounds from the surface, so one of size zero would pass unchecked; a
  // caller that doubts the size has to assert it first.
  for (int y = 0; y < surface.height; ++y) {
    for (int x = 0; x < surface.width; ++x) {
      if (surface.ScreenPixel(x, y) != expected(x, y)) {
        ADD_FAILURE() << "first wrong pixel at (" << x << ", " << y << "): 0x" << std::hex << surface.ScreenPixel(x, y)
                      << ", expected 0x" << expected(x, y);
        return;
      }
    }
  }
}

TEST_F(HeadlessTest, PresentCopiesOnlyTheChangedRectangleClippedToPixelsAndSurface) {
  const host::SurfaceId id = headless.CreateSurface("t", 0, 0, 8, 6, 0);
  Pattern pattern(10, 4);  // wider than the surface, and not as high
  // Left -2 is cut to 0, right 12 to the surface's width 8 and bottom 9 to the 4 rows that the
  // pixels have, which leaves {0, 1, 8, 4}.
  headless.Present(id, pattern.View(), {-2, 1, 12, 9});
  const w32x::HeadlessSurface* surface = headless.FindSurface(id);
  ASSERT_NE(surface, nullptr);
  ExpectScreen(*surface, [](int x, int y) { return y >= 1 && y < 4 ? Pattern::At(x, y) : 0u; });
  EXPECT_EQ(surface->presents, 1);
  EXPECT_EQ(surface->lastPresented.left, 0);
  EXPECT_EQ(surface->lastPresented.top, 1);
  EXPECT_EQ(surface->lastPresented.right, 8);
  EXPECT_EQ(surface->lastPresented.bottom, 4);

  // Nothing to show: outside, empty, no pixels, a pitch too short for the width.
  headless.Present(id, pattern.View(), {8, 0, 12, 6});
  headless.Present(id, pattern.View(), {3, 3, 3, 5});
  headless.Present(id, {}, {0, 0, 8, 6});
  // Ten pixels need 40 bytes a row; a pitch of 4 holds only one, so rows would overlap.
  host::PixelView shortPitch = pattern.View();
  shortPitch.pitch = 4;
  headless.Present(id, shortPitch, {0, 0, 8, 6});
  EXPECT_EQ(surface->presents, 1);
  // An id that was never handed out: the call only has to return.
  headless.Present(12345, pattern.View(), {0, 0, 8, 6});
}

TEST_F(HeadlessTest, SurfacesKeepTheirStateAndStackingOrder) {
  const host::SurfaceId a = headless.CreateSurface("first", 10, 20, 4, 3, host::kSurfaceTopmost);
  // A null title becomes an empty one and a negative width becomes 0, and the surface still gets a
  // valid id.
  const host::SurfaceId b = headless.CreateSurface(nullptr, 0, 0, -5, 2, 0);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_NE(a, b);
  // The newer surface is on top even though the older one has kSurfaceTopmost: the flag is stored
  // but doesn't change this order.
  EXPECT_EQ(headless.SurfacesTopFirst(), (std::vector<host::SurfaceId>{b, a}));

  // The pointer is read again after the show, title, present and move calls below, so it has to
  // stay valid while the surface exists.
  const w32x::HeadlessSurface* sa = headless.FindSurface(a);
  ASSERT_NE(sa, nullptr);
  EXPECT_EQ(sa->title, "first");
  EXPECT_EQ(sa->flags, static_cast<uint32_t>(host::kSurfaceTopmost));
  EXPECT_FALSE(sa->visible);
  EXPECT_EQ(headless.FindSurface(b)->width, 0);
  EXPECT_EQ(headless.FindSurface(b)->title, "");

  headless.ShowSurface(a, true);
  headless.SetSurfaceTitle(a, "second");
  EXPECT_TRUE(sa->visible);
  EXPECT_EQ(sa->title, "second");

  Pattern pattern(4, 3);
  headless.Present(a, pattern.View(), {0, 0, 4, 3});
  headless.MoveSurface(a, 30, 40, 6, 2);
  EXPECT_EQ(sa->x, 30);
  EXPECT_EQ(sa->y, 40);
  ASSERT_EQ(sa->width, 6);
  ASSERT_EQ(sa->height, 2);
  // Going from 4 x 3 to 6 x 2 keeps the 4 x 2 pixels that both sizes share, drops the third row
  // and leaves the two new columns at 0.
  ExpectScreen(*sa, [](int x, int y) { return x < 4 ? Pattern::At(x, y) : 0u; });

  headless.RaiseSurface(a);
  EXPECT_EQ(headless.SurfacesTopFirst(), (std::vector<host::SurfaceId>{a, b}));
  headless.DestroySurface(b);
  EXPECT_EQ(headless.FindSurface(b), nullptr);
  EXPECT_EQ(headless.SurfacesTopFirst(), (std::vector<host::SurfaceId>{a}));
  // Calls for a surface that is gone change nothing.
  headless.ShowSurface(b, true);
  headless.MoveSurface(b, 1, 1, 1, 1);
  headless.RaiseSurface(b);
  EXPECT_EQ(headless.SurfacesTopFirst(), (std::vector<host::SurfaceId>{a}));

  int width = 0, height = 0;
  headless.ScreenSize(&width, &height);
  EXPECT_EQ(width, 1024);
  EXPECT_EQ(height, 768);
}

TEST(HostSelection, TheInstalledHostIsCurrentAndInstallHeadlessHostInstallsOne) {
  w32x::HeadlessHost mine;
  // SetHost keeps the address of a local object, so another host has to be set before this test
  // returns; the calls below do that.
  host::SetHost(&mine);
  EXPECT_EQ(&host::CurrentHost(), &mine);

  w32x::HeadlessHost& installed = w32x::InstallHeadlessHost();
  EXPECT_EQ(&host::CurrentHost(), &installed);
  EXPECT_EQ(&w32x::InstallHeadlessHost(), &installed);

  // With no host set, CurrentHost supplies one of its own and gives the same object on the next
  // call. This also leaves no headless host installed for later tests.
  host::SetHost(nullptr);
  host::Host& fallback = host::CurrentHost();
  EXPECT_NE(&fallback, &installed);
  EXPECT_NE(&fallback, &mine);
  EXPECT_EQ(&host::CurrentHost(), &fallback);
}

}  // namespace
