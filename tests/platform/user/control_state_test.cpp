// The lifetime helper that every control shares (w32x/control_state.h), on a window
// class of its own: the state outlives WM_NCDESTROY until the outermost message of
// the window returns, a Hold keeps it past that, and a state that cannot be made
// fails the creation.
#include <gtest/gtest.h>

#include "w32x/control_state.h"
#include "w32x/testing.h"
#include "win32.h"

namespace {

constexpr UINT kDestroySelf = WM_USER + 1;  // destroys the window from inside a message
constexpr UINT kNested = WM_USER + 2;       // sends kDestroySelf to itself, then looks

int g_made = 0;
int g_freed = 0;

// What a message saw of its state right after the window went.
struct Seen {
  bool alive = true;
  bool slotEmpty = false;
  int freed = -1;
};
Seen g_seen;

class Probe final : public w32x::ControlState {
 public:
  explicit Probe(HWND window) : ControlState(window) { ++g_made; }
  ~Probe() override { ++g_freed; }

  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
      case kDestroySelf:
        DestroyWindow(window());
        Look();
        return 1;
      case kNested:
        SendMessageA(window(), kDestroySelf, 0, 0);
        Look();
        return 2;
      default:
        return DefWindowProcA(window(), message, wparam, lparam);
    }
  }

 private:
  void Look() const {
    g_seen.alive = Alive();
    g_seen.slotEmpty = ControlState::Of<Probe>(window()) == nullptr;
    g_seen.freed = g_freed;
  }
};

LRESULT CALLBACK RefusingProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return w32x::RunControl<Probe>(window, message, wparam, lparam,
                                 [](const CREATESTRUCTA*) -> Probe* { return nullptr; });
}

void Register(const char* name, WNDPROC proc) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = w32x::kControlStateBytes;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = name;
  // Once a process: the cases may share one.
  WNDCLASSEXA existing{};
  existing.cbSize = sizeof(existing);
  if (GetClassInfoExA(wc.hInstance, name, &existing)) return;
  ASSERT_NE(RegisterClassExA(&wc), 0);
}

class ControlStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w32x::UseHeadlessTesting();
    Register("ControlStateProbe", w32x::ControlProc<Probe>);
    Register("ControlStateRefused", RefusingProc);
    g_made = g_freed = 0;
    g_seen = Seen{};
  }

  static HWND Make() {
    return CreateWindowExA(0, "ControlStateProbe", nullptr, WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  }
};

TEST_F(ControlStateTest, TheStateOutlivesTheWindowUntilItsMessageReturns) {
  const HWND window = Make();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(g_made, 1);
  EXPECT_EQ(SendMessageA(window, kDestroySelf, 0, 0), 1);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(g_seen.alive);
  EXPECT_TRUE(g_seen.slotEmpty) << "no later message finds the state";
  EXPECT_EQ(g_seen.freed, 0) << "freed while its message was still running";
  EXPECT_EQ(g_freed, 1);
}

TEST_F(ControlStateTest, ANestedMessageLeavesTheStateToTheOutermostOne) {
  const HWND window = Make();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(SendMessageA(window, kNested, 0, 0), 2);
  EXPECT_FALSE(g_seen.alive);
  EXPECT_EQ(g_seen.freed, 0) << "freed when the inner message returned";
  EXPECT_EQ(g_freed, 1);
}

TEST_F(ControlStateTest, AHoldKeepsTheStatePastTheWindow) {
  const HWND window = Make();
  ASSERT_NE(window, nullptr);
  Probe* state = w32x::ControlState::Of<Probe>(window);
  ASSERT_NE(state, nullptr);
  {
    const w32x::ControlState::Hold hold(*state);
    DestroyWindow(window);
    EXPECT_EQ(g_freed, 0);
    EXPECT_FALSE(state->Alive());
  }
  EXPECT_EQ(g_freed, 1);
}

TEST_F(ControlStateTest, AWindowDestroyedOutsideItsMessagesFreesItsStateAtOnce) {
  const HWND window = Make();
  ASSERT_NE(window, nullptr);
  DestroyWindow(window);
  EXPECT_EQ(g_freed, 1);
}

TEST_F(ControlStateTest, AStateThatCannotBeMadeFailsTheCreation) {
  EXPECT_EQ(CreateWindowExA(0, "ControlStateRefused", nullptr, WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr,
                            GetModuleHandleA(nullptr), nullptr),
            nullptr);
  EXPECT_EQ(g_made, 0);
}

}  // namespace
