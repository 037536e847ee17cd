// The SDL host: its keyboard layout everywhere, and, where a display is set, real
// windows, presents read back through SDL, event translation and wakes.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>
#include <string>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "host/pixel_memory.h"
#include "host/sdl/sdl_host.h"
#include "host/sdl/sdl_keyboard.h"
#include "win32.h"

// Last: the X11 headers define names (None, Bool, Status) that the ones above use.
#include <SDL_syswm.h>
#include <X11/Xutil.h>

namespace {

using host::Event;
using host::EventKind;
using host::sdl::SdlHost;

// One row of the key table. The keycode is what the layout puts on the key, the scancode is the
// key's place on the keyboard, and the mapping needs both; mod matters for the keypad, where Num
// Lock decides between digits and navigation keys.
struct KeyCase {
  SDL_Keycode key;
  SDL_Scancode scancode;
  uint16_t mod;
  uint32_t vk;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of KeyCase;
// otherwise a failing case is printed as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << "key 0x" << std::hex << c.key << " scancode " << std::dec << c.scancode;
}

class SdlKeyTest : public ::testing::TestWithParam<KeyCase> {};

// The mapping is a plain function of its three arguments, so these cases need no display and no
// SDL window.
TEST_P(SdlKeyTest, MapsToTheVirtualKey) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(host::sdl::VirtualKeyFromSdl(c.key, c.scancode, c.mod), c.vk)
      << "key 0x" << std::hex << c.key << " scancode " << std::dec << c.scancode;
}

// A Latin letter follows the keycode, so SDLK_q on the A key gives 'Q'. Where the keycode is no
// Latin letter or digit, the scancode decides: 0x0444 on the A key gives 'A', and an ampersand on
// the 1 key gives '1'. Left and right modifier keys share one virtual key, keypad 7 is 0x67 with
// Num Lock and VK_HOME without, and a key with no counterpart gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SdlKeyTest,
    ::testing::Values(
        KeyCase{SDLK_a, SDL_SCANCODE_A, KMOD_NONE, 'A'}, KeyCase{SDLK_z, SDL_SCANCODE_Z, KMOD_SHIFT, 'Z'},
        KeyCase{SDLK_q, SDL_SCANCODE_A, KMOD_NONE, 'Q'},          // the layout decides letters
        KeyCase{0x0444, SDL_SCANCODE_A, KMOD_NONE, 'A'},          // a letter of another script
        KeyCase{SDLK_AMPERSAND, SDL_SCANCODE_1, KMOD_NONE, '1'},  // a digit row without digits
        KeyCase{SDLK_0, SDL_SCANCODE_0, KMOD_NONE, '0'}, KeyCase{SDLK_9, SDL_SCANCODE_9, KMOD_NONE, '9'},
        KeyCase{SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, VK_RETURN},
        KeyCase{SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NONE, VK_RETURN},
        KeyCase{SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, VK_ESCAPE},
        KeyCase{SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, VK_TAB},
        KeyCase{SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, VK_BACK},
        KeyCase{SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, VK_SPACE},
        KeyCase{SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, VK_LEFT}, KeyCase{SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE, VK_UP},
        KeyCase{SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_NONE, VK_RIGHT},
        KeyCase{SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE, VK_DOWN},
        KeyCase{SDLK_HOME, SDL_SCANCODE_HOME, KMOD_NONE, VK_HOME},
        KeyCase{SDLK_END, SDL_SCANCODE_END, KMOD_NONE, VK_END},
        KeyCase{SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_NONE, VK_PRIOR},
        KeyCase{SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KMOD_NONE, VK_NEXT},
        KeyCase{SDLK_INSERT, SDL_SCANCODE_INSERT, KMOD_NONE, VK_INSERT},
        KeyCase{SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_NONE, VK_DELETE},
        KeyCase{SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, VK_SHIFT},
        KeyCase{SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, KMOD_RSHIFT, VK_SHIFT},
        KeyCase{SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_NONE, VK_CONTROL},
        KeyCase{SDLK_RCTRL, SDL_SCANCODE_RCTRL, KMOD_NONE, VK_CONTROL},
        KeyCase{SDLK_LALT, SDL_SCANCODE_LALT, KMOD_NONE, VK_MENU},
        KeyCase{SDLK_RALT, SDL_SCANCODE_RALT, KMOD_NONE, VK_MENU}, KeyCase{SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, VK_F1},
        KeyCase{SDLK_F12, SDL_SCANCODE_F12, KMOD_NONE, VK_F12},
        KeyCase{SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, KMOD_NONE, VK_CAPITAL},
        KeyCase{SDLK_PAUSE, SDL_SCANCODE_PAUSE, KMOD_NONE, VK_PAUSE},
        KeyCase{SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, KMOD_NONE, 0xBA},
        KeyCase{SDLK_SLASH, SDL_SCANCODE_SLASH, KMOD_NONE, 0xBF},
        KeyCase{0xFC, SDL_SCANCODE_LEFTBRACKET, KMOD_NONE, 0xDB},  // a letter on a punctuation key
        KeyCase{SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NUM, 0x67}, KeyCase{SDLK_KP_0, SDL_SCANCODE_KP_0, KMOD_NUM, 0x60},
        KeyCase{SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NUM, 0x6E},
        KeyCase{SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NONE, VK_HOME},
        KeyCase{SDLK_KP_5, SDL_SCANCODE_KP_5, KMOD_NONE, VK_CLEAR},
        KeyCase{SDLK_KP_0, SDL_SCANCODE_KP_0, KMOD_NONE, VK_INSERT},
        KeyCase{SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NONE, VK_DELETE},
        KeyCase{SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, KMOD_NONE, 0u}));

// One row of the control character table; a ch of -1 means that the key press types no control
// character.
struct CharCase {
  uint32_t vk;
  uint32_t modifiers;
  int ch;
};

void PrintTo(const CharCase& c, std::ostream* os) {
  *os << "vk 0x" << std::hex << c.vk << " modifiers 0x" << c.modifiers;
}

class SdlControlCharTest : public ::testing::TestWithParam<CharCase> {};

TEST_P(SdlControlCharTest, IsTyped) {
  EXPECT_EQ(host::sdl::ControlCharacterFor(GetParam().vk, GetParam().modifiers), GetParam().ch);
}

// Ctrl with a letter gives the letter's place in the alphabet, so 'Z' is 26 or 0x1A, and Shift
// makes no difference. Ctrl together with Alt gives none. Plain 'A' and the space bar give -1 as
// well, since printable characters arrive as SDL_TEXTINPUT; answering here too would type them
// twice.
INSTANTIATE_TEST_SUITE_P(Cases, SdlControlCharTest,
                         ::testing::Values(CharCase{VK_RETURN, 0, 0x0D}, CharCase{VK_RETURN, MK_CONTROL, 0x0A},
                                           CharCase{VK_BACK, 0, 0x08}, CharCase{VK_BACK, MK_CONTROL, 0x7F},
                                           CharCase{VK_TAB, MK_SHIFT, 0x09}, CharCase{VK_TAB, MK_CONTROL, -1},
                                           CharCase{VK_ESCAPE, 0, 0x1B}, CharCase{'A', MK_CONTROL, 0x01},
                                           CharCase{'Z', MK_CONTROL | MK_SHIFT, 0x1A}, CharCase{'A', 0, -1},
                                           CharCase{'Q', MK_CONTROL | host::kModAlt, -1}, CharCase{'5', MK_CONTROL, -1},
                                           CharCase{VK_SPACE, 0, -1}));

// Left and right keys map to the same bit, and Num Lock adds nothing.
TEST(SdlModifiers, MapToTheHostBits) {
  EXPECT_EQ(host::sdl::ModifiersFromSdl(KMOD_NONE), 0u);
  EXPECT_EQ(host::sdl::ModifiersFromSdl(KMOD_RSHIFT | KMOD_NUM), static_cast<uint32_t>(MK_SHIFT));
  EXPECT_EQ(host::sdl::ModifiersFromSdl(KMOD_LCTRL | KMOD_RALT), static_cast<uint32_t>(MK_CONTROL) | host::kModAlt);
}

// The stand-in Vulkan loader that SDL takes for Wayland windows (sdl_wayland_windows.h):
// found in the program by name as SDL looks for it, and answering the extension query
// as Vulkan's loader does, with the two surface extensions and nothing else.
struct VkExtension {
  // The loader writes into this struct, so its layout has to match VkExtensionProperties: a name
  // of 256 bytes followed by a 32-bit version.
  char extensionName[256];
  uint32_t specVersion;
};
using EnumerateExtensions = int32_t (*)(const char*, uint32_t*, void*);
using GetInstanceProcAddr = void (*(*)(void*, const char*))();

TEST(SdlWaylandWindows, TheProgramIsAVulkanLoaderWithOnlyTheSurfaceExtensions) {
  void* program = dlopen("", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(program, nullptr) << dlerror();
  // dlsym finds only names in the dynamic symbol table, so a build that links the function but
  // doesn't export it stops at the assertion below.
  auto getProcAddr = reinterpret_cast<GetInstanceProcAddr>(dlsym(program, "vkGetInstanceProcAddr"));
  ASSERT_NE(getProcAddr, nullptr) << "vkGetInstanceProcAddr is not exported";
  auto enumerate =
      reinterpret_cast<EnumerateExtensions>(getProcAddr(nullptr, "vkEnumerateInstanceExtensionProperties"));
  ASSERT_NE(enumerate, nullptr);
  // Without an instance only the extension query is answered. With one, even that gives null; the
  // 1 is no real instance, so the loader may test the pointer but must not follow it.
  EXPECT_EQ(getProcAddr(nullptr, "vkCreateInstance"), nullptr);
  EXPECT_EQ(getProcAddr(reinterpret_cast<void*>(1), "vkEnumerateInstanceExtensionProperties"), nullptr);

  uint32_t count = 0;
  // The usual two calls of Vulkan: a null array asks for the count, and the second call fills an
  // array of that size.
  ASSERT_EQ(enumerate(nullptr, &count, nullptr), 0);  // VK_SUCCESS
  ASSERT_EQ(count, 2u);
  std::vector<VkExtension> all(count);
  ASSERT_EQ(enumerate(nullptr, &count, all.data()), 0);
  std::vector<std::string> names;
  for (const VkExtension& extension : all) {
    names.emplace_back(extension.extensionName);
    EXPECT_GT(extension.specVersion, 0u);
  }
  // The order in which the extensions are listed isn't part of the contract, so the names are
  // sorted before they are compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"VK_KHR_surface", "VK_KHR_wayland_surface"}));

  // Fewer places than extensions: as many as fit, and VK_INCOMPLETE.
  VkExtension one[2] = {};
  // The count goes in as the room available and comes back as the number written. The array really
  // has two zeroed places, so a write beyond the announced one shows up in one[1] without running
  // out of bounds.
  count = 1;
  EXPECT_EQ(enumerate(nullptr, &count, one), 5);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(one[1].extensionName[0], '\0');
  // No layer is present: VK_ERROR_LAYER_NOT_PRESENT.
  EXPECT_EQ(enumerate("VK_LAYER_KHRONOS_validation", &count, nullptr), -6);
  dlclose(program);
}

// The tests below need a display; tools/test.sh starts Xvfb for them.
class SdlDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP in SetUp keeps the test body from running, so no SdlHost is built without a
    // display.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
  }

  // Events of the kinds that pushed SDL events become; the display adds its own
  // (exposes, focus, moves), which these tests do not script.
  std::vector<Event> ScriptedEvents(SdlHost& host) {
    std::vector<Event> events;
    Event event;
    // Empties the whole queue: events of other kinds are dropped and not put back, so a test that
    // wants those has to poll for itself.
    while (host.PollEvent(&event)) {
      switch (event.kind) {
        case EventKind::MouseButton:
        case EventKind::MouseWheel:
        case EventKind::Key:
        case EventKind::Text:
        case EventKind::CloseRequest:
          events.push_back(event);
          break;
        default:
          break;
      }
    }
    return events;
  }
};

TEST_F(SdlDisplayTest, SurfacesAreWindowsCreatedHiddenWithTitleSizeAndFlags) {
  SdlHost host;
  // Titles come in as single-byte ANSI text, while SDL wants UTF-8: the byte E9 has to become the
  // two bytes C3 A9.
  const host::SurfaceId plain = host.CreateSurface("Caf\xE9", 40, 30, 200, 120, 0);
  ASSERT_NE(plain, 0u);
  SDL_Window* window = host.WindowOf(plain);
  ASSERT_NE(window, nullptr);
  // A new surface stays hidden until ShowSurface, so its owner can set it up before anything
  // appears.
  EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN);
  EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE);
  EXPECT_STREQ(SDL_GetWindowTitle(window), "Caf\xC3\xA9");
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, 200);
  EXPECT_EQ(h, 120);

  host.ShowSurface(plain, true);
  EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN);
  host.SetSurfaceTitle(plain, "veldraw");
  EXPECT_STREQ(SDL_GetWindowTitle(window), "veldraw");
  host.MoveSurface(plain, 50, 60, 150, 90);
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, 150);
  EXPECT_EQ(h, 90);
  host.ShowSurface(plain, false);
  EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN);

  const struct {
    uint32_t flags;
    Uint32 sdlFlag;
  } cases[] = {{host::kSurfaceResizable, SDL_WINDOW_RESIZABLE},
               {host::kSurfaceTopmost, SDL_WINDOW_ALWAYS_ON_TOP},
               {host::kSurfaceNoFrame, SDL_WINDOW_BORDERLESS}};
  // Each flag gets a window of its own, so a flag that set the wrong SDL bit couldn't hide behind
  // another.
  for (const auto& c : cases) {
    const host::SurfaceId id = host.CreateSurface("", 0, 0, 10, 10, c.flags);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(SDL_GetWindowFlags(host.WindowOf(id)) & c.sdlFlag) << c.flags;
    host.DestroySurface(id);
    EXPECT_EQ(host.WindowOf(id), nullptr);
  }

  int screenWidth = 0, screenHeight = 0;
  host.ScreenSize(&screenWidth, &screenHeight);
  EXPECT_GT(screenWidth, 0);
  EXPECT_GT(screenHeight, 0);
}

// The X11 window behind an SDL window.
Window X11WindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL compares this version with its own before it fills the struct, so it has to be set before
  // the call. A window that isn't on X11 gives 0, which is no valid X11 window.
  SDL_VERSION(&info.version);
  return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 ? info.info.x11.window : 0;
}

TEST_F(SdlDisplayTest, AnOwnedSurfaceShowsAsATransientOfItsOwner) {
  SdlHost host;
  const host::SurfaceId owner = host.CreateSurface("owner", 0, 0, 40, 30, 0);
  const host::SurfaceId box = host.CreateSurface("box", 10, 10, 20, 10, 0);
  // This one gets no owner. It is the counterexample that keeps the test from passing if every
  // window were made a transient of the first.
  const host::SurfaceId other = host.CreateSurface("other", 20, 20, 20, 10, 0);
  ASSERT_TRUE(owner && box && other);
  // The owner is set while all three windows are still hidden, so the hint has to survive the
  // showing of the window.
  host.SetSurfaceOwner(box, owner);
  for (const host::SurfaceId id : {owner, box, other}) host.ShowSurface(id, true);

  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_TRUE(SDL_GetWindowWMInfo(host.WindowOf(box), &info));
  ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
  // The window manager keeps a transient above the window it names; SDL makes the
  // others transients of the root window.
  Window transientFor = 0;
  ASSERT_TRUE(XGetTransientForHint(info.info.x11.display, X11WindowOf(host.WindowOf(box)), &transientFor));
  EXPECT_EQ(transientFor, X11WindowOf(host.WindowOf(owner)));
  // Cleared first, so the answer for the other window can't be left over. The return value is
  // ignored below, since a window without the hint is fine as well.
  transientFor = 0;
  XGetTransientForHint(info.info.x11.display, X11WindowOf(host.WindowOf(other)), &transientFor);
  EXPECT_NE(transientFor, X11WindowOf(host.WindowOf(owner)));
}

// A menu's surface shows without taking the X input focus from the focused window, and
// the display's focus events for it reach nobody: without a window manager SDL focuses
// every window it maps, which deactivated the program and reported the held Alt again.
TEST_F(SdlDisplayTest, ASurfaceThatNeverTakesTheFocusShowsWithoutMovingIt) {
  SdlHost host;
  const host::SurfaceId main = host.CreateSurface("main", 0, 0, 64, 48, 0);
  const host::SurfaceId menu = host.CreateSurface("", 10, 10, 30, 40, host::kSurfaceNoFocus | host::kSurfaceNoFrame);
  ASSERT_TRUE(main && menu);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_TRUE(SDL_GetWindowWMInfo(host.WindowOf(main), &info));
  ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
  Display* display = info.info.x11.display;
  // An override-redirect window, which no window manager frames or focuses either.
  EXPECT_TRUE(SDL_GetWindowFlags(host.WindowOf(menu)) & SDL_WINDOW_POPUP_MENU);
  EXPECT_FALSE(SDL_GetWindowFlags(host.WindowOf(main)) & SDL_WINDOW_POPUP_MENU);

  host.ShowSurface(main, true);
  host.FocusSurface(main);
  // XSync waits until the server has handled the requests so far, and False keeps the events that
  // this brings. The loop below then discards them, so focus events seen later can only stem from
  // showing the menu.
  XSync(display, False);
  Event event;
  while (host.PollEvent(&event)) {
  }
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  // If the main window didn't have the focus to begin with, the comparison after the menu is shown
  // would prove nothing, so the test stops here.
  ASSERT_EQ(focus, X11WindowOf(host.WindowOf(main)));

  host.ShowSurface(menu, true);
  EXPECT_TRUE(SDL_GetWindowFlags(host.WindowOf(menu)) & SDL_WINDOW_SHOWN);
  // Without this round trip the queue could be empty merely because the server's events hadn't
  // arrived yet, and the check for no focus events would pass too early.
  XSync(display, False);
  XGetInputFocus(display, &focus, &revert);
  EXPECT_EQ(focus, X11WindowOf(host.WindowOf(main)));
  std::vector<EventKind> focusEvents;
  while (host.PollEvent(&event)) {
    if (event.kind == EventKind::FocusGained || event.kind == EventKind::FocusLost) focusEvents.push_back(event.kind);
  }
  EXPECT_TRUE(focusEvents.empty());
  // The X server's view was checked above; this is SDL's own record, which must agree that the
  // main window still has the focus.
  EXPECT_TRUE(SDL_GetWindowFlags(host.WindowOf(main)) & SDL_WINDOW_INPUT_FOCUS);
}

// SDL reports the keys held when a window gets the focus as presses queued right behind
// the focus gain; they come as keys held since before, not as new presses.
TEST_F(SdlDisplayTest, KeysHeldAsAWindowGetsTheFocusAreNoNewPresses) {
  SdlHost host;
  const host::SurfaceId id = host.CreateSurface("keys", 0, 0, 64, 48, 0);
  ASSERT_NE(id, 0u);
  const Uint32 window = SDL_GetWindowID(host.WindowOf(id));
  Event event;
  // Clears what creating the window queued, so that only the scripted events count below.
  while (host.PollEvent(&event)) {
  }
  // Added with their own time stamps (SDL_PushEvent would stamp them itself).
  const auto add = [](SDL_Event e) { ASSERT_EQ(SDL_PeepEvents(&e, 1, SDL_ADDEVENT, 0, 0), 1); };
  const auto focusGained = [&](Uint32 time) {
    SDL_Event e{};
    e.window.type = SDL_WINDOWEVENT;
    e.window.timestamp = time;
    e.window.windowID = window;
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    add(e);
  };
  const auto keyDown = [&](Uint32 time, SDL_Scancode scancode, SDL_Keycode sym) {
    SDL_Event e{};
    e.key.type = SDL_KEYDOWN;
    e.key.timestamp = time;
    e.key.windowID = window;
    e.key.state = SDL_PRESSED;
    e.key.keysym = {scancode, sym, KMOD_NONE, 0};
    add(e);
  };
  // Alt and F come right behind the gain, 0 and 1 ms after it, and count as held, so they are
  // reported as repeats. G comes 300 ms later and is a new press. H has the same time stamp as the
  // second gain, but the mouse move between them ends the run of held keys, so nearness in time
  // alone isn't enough.
  focusGained(5000);
  keyDown(5000, SDL_SCANCODE_LALT, SDLK_LALT);  // held: both come behind the gain
  keyDown(5001, SDL_SCANCODE_F, SDLK_f);
  keyDown(5300, SDL_SCANCODE_G, SDLK_g);  // pressed later
  focusGained(6000);
  SDL_Event move{};
  move.motion.type = SDL_MOUSEMOTION;
  move.motion.timestamp = 6000;
  move.motion.windowID = window;
  add(move);
  keyDown(6000, SDL_SCANCODE_H, SDLK_h);  // pressed after other input

  std::vector<std::pair<uint32_t, bool>> keys;  // vk, repeat
  while (host.PollEvent(&event)) {
    if (event.kind == EventKind::Key) keys.emplace_back(event.vk, event.repeat);
  }
  const std::vector<std::pair<uint32_t, bool>> expected = {{VK_MENU, true}, {'F', true}, {'G', false}, {'H', false}};
  EXPECT_EQ(keys, expected);
}

TEST_F(SdlDisplayTest, PresentCopiesTheRectangleIntoTheWindowSurface) {
  // This path is forced so that the result can be read from SDL's window surface; the direct path
  // doesn't go through that surface.
  SdlHost host(SdlHost::PresentPath::WindowSurface);
  const host::SurfaceId id = host.CreateSurface("present", 0, 0, 16, 12, 0);
  ASSERT_NE(id, 0u);
  EXPECT_FALSE(host.PresentsDirectly(id));
  host.ShowSurface(id, true);

  std::vector<uint32_t> pixels(16 * 12, 0x00102030);
  const host::PixelView view{pixels.data(), 16, 12, 16 * 4};
  host.Present(id, view, {0, 0, 16, 12});
  // The whole buffer changes, but only {4, 3, 9, 7} is presented, so the rest of the window must
  // keep the first colour. Right and bottom are exclusive: columns 4 to 8 and rows 3 to 6.
  std::fill(pixels.begin(), pixels.end(), 0x00C08040);
  host.Present(id, view, {4, 3, 9, 7});

  SDL_Surface* screen = SDL_GetWindowSurface(host.WindowOf(id));
  ASSERT_NE(screen, nullptr);
  ASSERT_GE(screen->w, 16);
  ASSERT_GE(screen->h, 12);
  // Pixels of an SDL surface may be read only while it is locked, so both ways out of the loops
  // below unlock it. The surface belongs to the window and is not freed here.
  ASSERT_EQ(SDL_LockSurface(screen), 0);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 16; ++x) {
      Uint32 value = 0;
      // The window's format may have fewer than four bytes a pixel, so just BytesPerPixel bytes
      // are copied and SDL_GetRGB turns them into 8-bit colours, whatever the channel order.
      std::memcpy(&value, static_cast<uint8_t*>(screen->pixels) + y * screen->pitch + x * screen->format->BytesPerPixel,
                  screen->format->BytesPerPixel);
      Uint8 r, g, b;
      SDL_GetRGB(value, screen->format, &r, &g, &b);
      const bool inside = x >= 4 && x < 9 && y >= 3 && y < 7;
      const uint32_t got = (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
      const uint32_t want = inside ? 0xC08040u : 0x102030u;
      if (got != want) {
        ADD_FAILURE() << "first wrong pixel at (" << x << ", " << y << "): 0x" << std::hex << got << ", expected 0x"
                      << want;
        SDL_UnlockSurface(screen);
        return;
      }
    }
  }
  SDL_UnlockSurface(screen);
}

// What the display server holds of a window's pixels, 0x00RRGGBB.
uint32_t DisplayPixel(SDL_Window* window, int x, int y) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  // Pixels are masked to 24 bits below, so 0xFFFFFFFF can't be a real colour and a failed read
  // always shows up as a mismatch.
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0xFFFFFFFF;
  // Asks the server itself. It handles the requests of one connection in order, so puts already
  // sent on this connection are finished before the answer comes.
  XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0xFFFFFFFF;
  const uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0x00FFFFFF;
  XDestroyImage(image);
  return pixel;
}

// Both ways of presenting, each in a fresh host.
class SdlPresentPathTest : public SdlDisplayTest, public ::testing::WithParamInterface<SdlHost::PresentPath> {};

TEST_P(SdlPresentPathTest, PresentedRectanglesReachTheDisplayServerWhenShown) {
  SdlHost host(GetParam());
  // Away from the corner where the other window tests put theirs, and apart for each
  // path, as the cases run side by side: what covers the window reads back as undefined.
  const int left = GetParam() == SdlHost::PresentPath::Direct ? 700 : 760;
  const host::SurfaceId id = host.CreateSurface("shown", left, 560, 16, 12, 0);
  ASSERT_NE(id, 0u);
  // Xvfb's default visual takes our pixels as they are.
  EXPECT_EQ(host.PresentsDirectly(id), GetParam() == SdlHost::PresentPath::Direct);
  host.ShowSurface(id, true);
  host.RaiseSurface(id);
  std::vector<uint32_t> pixels(16 * 12, 0x00102030);
  const host::PixelView view{pixels.data(), 16, 12, 16 * 4};
  host.Present(id, view, {0, 0, 16, 12});
  std::fill(pixels.begin(), pixels.end(), 0x00C08040);
  host.Present(id, view, {4, 3, 9, 7});
  // A second, separate rectangle before one ShowPresented. The buffer now holds the new colour
  // everywhere, so a host that showed one box around both rectangles would also change the pixels
  // between them and fail.
  host.Present(id, view, {12, 10, 14, 11});
  // Present alone isn't required to reach the display; the pixels are checked only after this
  // call.
  host.ShowPresented();

  SDL_Window* window = host.WindowOf(id);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 16; ++x) {
      const bool inside = (x >= 4 && x < 9 && y >= 3 && y < 7) || (x >= 12 && x < 14 && y == 10);
      const uint32_t want = inside ? 0xC08040u : 0x102030u;
      const uint32_t got = DisplayPixel(window, x, y);
      if (got != want) {
        ADD_FAILURE() << "first wrong pixel at (" << x << ", " << y << "): 0x" << std::hex << got << ", expected 0x"
                      << want;
        return;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, SdlPresentPathTest,
                         ::testing::Values(SdlHost::PresentPath::Direct, SdlHost::PresentPath::WindowSurface),
                         [](const ::testing::TestParamInfo<SdlHost::PresentPath>& caseInfo) {
                           // The text becomes part of the test's name, where gtest allows only
                           // letters, digits and underscores.
                           return caseInfo.param == SdlHost::PresentPath::Direct ? "Direct" : "WindowSurface";
                         });

// The first wrong pixel of the display server's copy of `window`, against `want`.
::testing::AssertionResult DisplayShows(SDL_Window* window, int width, int height,
                                        const std::function<uint32_t(int, int)>& want) {
  // Returns a result where ExpectScreen-like helpers would record a failure, so the failure is
  // reported at the caller's line. Each pixel costs a round trip to the server, which suits only
  // small windows.
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t got = DisplayPixel(window, x, y);
      if (got != want(x, y)) {
        return ::testing::AssertionFailure() << "first wrong pixel at (" << x << ", " << y << "): 0x" << std::hex << got
                                             << ", expected 0x" << want(x, y);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// A host that shows every pixel as a 2 x 2 block (VELDRAW_SCALE=2), on either path.
class SdlScaledTest : public SdlPresentPathTest {
 protected:
  // A skip in the base class returns only from its own SetUp, so this one carries on and sets the
  // variable even then. TearDown runs for skipped tests too and puts the old value back.
  void SetUp() override {
    SdlPresentPathTest::SetUp();
    if (const char* old = std::getenv("VELDRAW_SCALE")) old_ = old;
    // Has to happen before the test body builds its SdlHost, whose scale the test expects to be 2
    // from the start.
    setenv("VELDRAW_SCALE", "2", 1);
  }
  void TearDown() override { old_.empty() ? unsetenv("VELDRAW_SCALE") : setenv("VELDRAW_SCALE", old_.c_str(), 1); }

 private:
  std::string old_;
};

TEST_P(SdlScaledTest, WindowsAreTwiceTheSizeWithBlocksOfPixelsAndInputInSurfacePixels) {
  SdlHost host(GetParam());
  // The cases for the two paths may run side by side. Each window is 32 screen pixels wide, so at
  // 600 and 680 neither covers the other.
  const int x = GetParam() == SdlHost::PresentPath::Direct ? 300 : 340;  // screen 600 or 680 shown
  const host::SurfaceId id = host.CreateSurface("scaled", x, 260, 16, 12, 0);
  ASSERT_NE(id, 0u);
  ASSERT_EQ(host.scale(), 2);
  SDL_Window* window = host.WindowOf(id);
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 24);
  int screenWidth = 0, screenHeight = 0;
  host.ScreenSize(&screenWidth, &screenHeight);
  SDL_DisplayMode mode;
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0);
  // The program is told the size in surface pixels, so a screen of 1024 pixels counts as 512 at
  // this scale.
  EXPECT_EQ(screenWidth, mode.w / 2);
  EXPECT_EQ(screenHeight, mode.h / 2);

  host.ShowSurface(id, true);
  host.RaiseSurface(id);
  // The memory is a shared segment only where the host can use one, so the same test covers both
  // ways of handing over pixels.
  host::PixelMemory pixels(16 * 12, host.SharesPixels());
  // Gives each pixel a value that names its place: the column shifted by 4, the row by 12. Index
  // 37 is column 5 of row 2 and holds 0x2050.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint32_t>((i % 16) << 4 | (i / 16) << 12);
  host.Present(id, pixels.View(16, 12), {0, 0, 16, 12});
  // Only the changed rectangle is shown anew.
  for (int y = 3; y < 7; ++y) std::fill(&pixels[y * 16 + 4], &pixels[y * 16 + 9], 0x00C08040);
  // Changed in memory but outside the rectangle presented next, so the window must still show the
  // old value 0 in its first block.
  pixels[0] = 0x00FFFFFF;
  host.Present(id, pixels.View(16, 12), {4, 3, 9, 7});
  // Scaled into a buffer that the server attaches, where the pixels are shared.
  EXPECT_EQ(host.PresentedShared(id), GetParam() == SdlHost::PresentPath::Direct);
  host.ShowPresented();
  // Walks the window in screen pixels and halves each position: (9, 7) belongs to surface pixel
  // (4, 3), the first one in the changed rectangle.
  EXPECT_TRUE(DisplayShows(window, 32, 24, [](int px, int py) {
    const int sx = px / 2, sy = py / 2;
    return sx >= 4 && sx < 9 && sy >= 3 && sy < 7 ? 0xC08040u : static_cast<uint32_t>(sx << 4 | sy << 12);
  }));

  // Points and sizes from the display come back in surface pixels.
  const Uint32 windowId = SDL_GetWindowID(window);
  SDL_Event e{};
  // The press is at (9, 7) on the screen. Points round down, so it is expected at (4, 3), the
  // pixel whose block was hit.
  e.button = {SDL_MOUSEBUTTONDOWN, 0, windowId, 0, SDL_BUTTON_LEFT, SDL_PRESSED, 1, 0, 9, 7};
  SDL_PushEvent(&e);
  e = {};
  e.window.type = SDL_WINDOWEVENT;
  e.window.windowID = windowId;
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  // Sizes round up where points round down: 33 / 2 gives 17, so the surface still covers the last
  // half block of the window.
  e.window.data1 = 33;  // half a block more than 16 surface pixels
  e.window.data2 = 24;
  SDL_PushEvent(&e);
  std::vector<Event> events;
  Event event;
  while (host.PollEvent(&event)) {
    if (event.kind == EventKind::MouseButton || event.kind == EventKind::Resized) events.push_back(event);
  }
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].x, 4);
  EXPECT_EQ(events[0].y, 3);
  EXPECT_EQ(events[1].kind, EventKind::Resized);
  EXPECT_EQ(events[1].width, 17);
  EXPECT_EQ(events[1].height, 12);

  // After a resize the window system presents only the new part; the window shows all
  // of the new pixels all the same.
  host.MoveSurface(id, x, 260, 20, 12);
  host::PixelMemory wider(20 * 12, host.SharesPixels());
  for (size_t i = 0; i < wider.size(); ++i)
    wider[i] = static_cast<uint32_t>(0x000F0000 | (i % 20) << 4 | (i / 20) << 8);
  // Only columns 16 to 19 are passed, yet the check covers all 40 x 24 screen pixels. The
  // 0x000F0000 in each new value sets it apart from the old picture, so any block left from before
  // is found.
  host.Present(id, wider.View(20, 12), {16, 0, 20, 12});
  host.ShowPresented();
  EXPECT_TRUE(DisplayShows(window, 40, 24, [](int px, int py) {
    return static_cast<uint32_t>(0x000F0000 | (px / 2) << 4 | (py / 2) << 8);
  }));
}

INSTANTIATE_TEST_SUITE_P(Paths, SdlScaledTest,
                         ::testing::Values(SdlHost::PresentPath::Direct, SdlHost::PresentPath::WindowSurface),
                         [](const ::testing::TestParamInfo<SdlHost::PresentPath>& c) {
                           return c.param == SdlHost::PresentPath::Direct ? "Direct" : "WindowSurface";
                         });

TEST_F(SdlDisplayTest, PixelsInSharedMemoryReachTheServerWithoutBeingCopiedIntoRequests) {
  SdlHost host;
  // The test is about shared memory and the direct path, so it stops here if the display offers no
  // sharing.
  ASSERT_TRUE(host.SharesPixels());
  const host::SurfaceId id = host.CreateSurface("shared", 640, 560, 16, 12, 0);
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(host.PresentsDirectly(id));
  host.ShowSurface(id, true);
  host.RaiseSurface(id);
  SDL_Window* window = host.WindowOf(id);

  host::PixelMemory first(16 * 12, true);
  // An id of 0 or more means that the pixels lie in a segment; memory on the heap has -1.
  ASSERT_GE(first.shared().id, 0) << "no shared memory segment";
  first.Fill(0x00102030);
  host.Present(id, first.View(16, 12), {0, 0, 16, 12});
  EXPECT_TRUE(host.PresentedShared(id));
  // The server reads the segment when it takes the request, so what it shows is the
  // pixels as they are then; each change comes with a put of its rectangle.
  for (int y = 3; y < 7; ++y) std::fill(&first[y * 16 + 4], &first[y * 16 + 9], 0x00C08040);
  host.Present(id, first.View(16, 12), {4, 3, 9, 7});
  host.ShowPresented();
  EXPECT_TRUE(DisplayShows(window, 16, 12,
                           [](int x, int y) { return x >= 4 && x < 9 && y >= 3 && y < 7 ? 0xC08040u : 0x102030u; }));

  // A new segment (a resized surface) replaces the first, which can go at once.
  host::PixelMemory second(16 * 12, true);
  for (size_t i = 0; i < second.size(); ++i) second[i] = static_cast<uint32_t>(i % 16) << 4;
  // Assigning an empty memory releases the first segment while the host has last presented from
  // it, so the next Present must not touch the old one.
  first = host::PixelMemory();
  host.Present(id, second.View(16, 12), {0, 0, 16, 12});
  EXPECT_TRUE(host.PresentedShared(id));
  host.ShowPresented();
  EXPECT_TRUE(DisplayShows(window, 16, 12, [](int x, int) { return static_cast<uint32_t>(x) << 4; }));

  // A view that claims more rows than its segment holds is copied, not read past the end.
  host::PixelView tooTall = second.View(16, 12);
  // Thirteen rows would need 832 bytes, but the memory was made for 768. The rectangle still
  // covers only the 12 real rows, so the copy shows the right picture and only the shared path is
  // refused.
  tooTall.height = 13;
  host.Present(id, tooTall, {0, 0, 16, 12});
  EXPECT_FALSE(host.PresentedShared(id));
  host.ShowPresented();
  EXPECT_TRUE(DisplayShows(window, 16, 12, [](int x, int) { return static_cast<uint32_t>(x) << 4; }));
}

TEST(PixelMemory, StartsZeroedOnTheHeapOrInASegmentAndMovesItsOwnership) {
  // Both kinds of memory have to behave alike except for the segment id, so the same checks run on
  // each.
  for (const bool shared : {false, true}) {
    SCOPED_TRACE(shared ? "segment" : "heap");
    host::PixelMemory memory(1000, shared);
    ASSERT_EQ(memory.size(), 1000u);
    EXPECT_EQ(memory.shared().id >= 0, shared);
    EXPECT_TRUE(std::all_of(memory.data(), memory.data() + memory.size(), [](uint32_t p) { return p == 0; }));
    memory.Fill(7);
    // Kept to show that the move hands over the block itself and doesn't copy the pixels: views
    // made earlier would still point to the right place.
    const uint32_t* data = memory.data();
    host::PixelMemory moved(std::move(memory));
    EXPECT_EQ(moved.data(), data);
    // Reading the object after the move is intended. It has to be empty and without a segment id,
    // or both objects would release the same memory.
    EXPECT_TRUE(memory.empty());
    EXPECT_EQ(memory.shared().id, -1);
    // 10 x 100 uses exactly the 1000 pixels there are. The view also carries the segment's serial,
    // by which a new segment can be told from an old one with the same id.
    const host::PixelView view = moved.View(10, 100);
    EXPECT_EQ(view.pixels, data);
    EXPECT_EQ(view.pitch, 40);
    EXPECT_EQ(view.shared.serial, moved.shared().serial);
    EXPECT_EQ(moved[999], 7u);
  }
  // Each segment has its own serial, even where the system hands out an id again.
  host::PixelMemory a(16, true), b(16, true);
  EXPECT_NE(a.shared().serial, b.shared().serial);
  EXPECT_TRUE(host::PixelMemory(0, true).empty());
}

// A view or an index past the pixels stops the process before anything reads there.
TEST(PixelMemory, AViewOrAnIndexPastThePixelsAborts) {
  // Starts the test program afresh for each death check where the default style only forks. That
  // matters if other threads are running, since a fork copies just the calling one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  host::PixelMemory memory(16 * 12, false);
  EXPECT_EQ(memory.View(16, 12).height, 12);
  // The last valid index, 191, and the full height above both pass, so the checks below fail
  // exactly one step beyond the limit.
  EXPECT_EQ(memory[16 * 12 - 1], 0u);
  EXPECT_DEATH(memory.View(16, 13), "check failed: .*count_");
  // The product of -16 and -12 is 192, the very number of pixels there are, so a check of the
  // product alone would let this through. The signs have to be tested first.
  EXPECT_DEATH(memory.View(-16, -12), "check failed: width >= 0");
  EXPECT_DEATH(static_cast<void>(memory[16 * 12]), "check failed: i < count_");
}

TEST_F(SdlDisplayTest, SdlEventsBecomeHostEvents) {
  SdlHost host;
  const host::SurfaceId id = host.CreateSurface("events", 0, 0, 64, 48, 0);
  ASSERT_NE(id, 0u);
  const Uint32 window = SDL_GetWindowID(host.WindowOf(id));

  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button = {SDL_MOUSEBUTTONDOWN, 0, window, 0, SDL_BUTTON_RIGHT, SDL_PRESSED, 1, 0, 5, 6};
  // SDL_PushEvent copies the event, so the same variable can be filled again for the next one.
  SDL_PushEvent(&e);
  e.button = {SDL_MOUSEBUTTONUP, 0, window, 0, SDL_BUTTON_MIDDLE, SDL_RELEASED, 1, 0, 7, 8};
  SDL_PushEvent(&e);
  // The host has no event for this button, so it must vanish: the list below goes straight from
  // the middle button to the wheel.
  e.button = {SDL_MOUSEBUTTONDOWN, 0, window, 0, SDL_BUTTON_X1, SDL_PRESSED, 1, 0, 7, 8};
  SDL_PushEvent(&e);
  // SDL_Event is a union, so it is cleared before it is used as another kind; otherwise bytes of
  // the button event would show up as wheel fields.
  e = {};
  e.wheel.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = window;
  // Two notches towards the user. Windows counts 120 for a notch, hence the -240 expected below.
  e.wheel.y = -2;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  e.wheel.mouseX = 9;
  e.wheel.mouseY = 10;
  SDL_PushEvent(&e);
  e = {};
  e.key.type = SDL_KEYDOWN;
  e.key.windowID = window;
  e.key.state = SDL_PRESSED;
  e.key.keysym = {SDL_SCANCODE_A, SDLK_a, KMOD_NONE, 0};
  SDL_PushEvent(&e);
  e.key.keysym = {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, 0};
  // A held Return repeats its character as well, so this one press gives a Key event with repeat
  // set and a Text event with 0x0D.
  e.key.repeat = 1;
  SDL_PushEvent(&e);
  e = {};
  e.text.type = SDL_TEXTINPUT;
  e.text.windowID = window;
  // Two characters in three bytes of UTF-8. Each becomes one Text event, the first as the single
  // ANSI byte E9.
  std::strcpy(e.text.text, "\xC3\xA9!");
  SDL_PushEvent(&e);
  e = {};
  e.window.type = SDL_WINDOWEVENT;
  e.window.windowID = window;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&e);

  const std::vector<Event> events = ScriptedEvents(host);
  // Eight events were pushed. The extra button gives none, Return and the text give two each and
  // the other five give one, which makes nine.
  ASSERT_EQ(events.size(), 9u);
  for (const Event& event : events) EXPECT_EQ(event.surface, id);
  EXPECT_EQ(events[0].kind, EventKind::MouseButton);
  // The host counts the right button as 2 and the middle one as 3, while SDL numbers them the
  // other way round, so the value can't be passed through.
  EXPECT_EQ(events[0].button, 2);
  EXPECT_TRUE(events[0].down);
  EXPECT_EQ(events[0].x, 5);
  EXPECT_EQ(events[0].y, 6);
  EXPECT_EQ(events[1].button, 3);
  EXPECT_FALSE(events[1].down);
  EXPECT_EQ(events[2].kind, EventKind::MouseWheel);
  EXPECT_EQ(events[2].delta, -240);
  EXPECT_EQ(events[2].x, 9);
  EXPECT_EQ(events[3].kind, EventKind::Key);
  EXPECT_EQ(events[3].vk, static_cast<uint32_t>('A'));
  EXPECT_TRUE(events[3].down);
  EXPECT_EQ(events[4].kind, EventKind::Key);
  EXPECT_EQ(events[4].vk, static_cast<uint32_t>(VK_RETURN));
  EXPECT_TRUE(events[4].repeat);
  EXPECT_EQ(events[5].kind, EventKind::Text);
  EXPECT_EQ(events[5].ch, '\x0D');
  EXPECT_EQ(events[6].ch, '\xE9');
  EXPECT_EQ(events[7].ch, '!');
  EXPECT_EQ(events[8].kind, EventKind::CloseRequest);
}

// The window manager's minimize, maximize and restore become state changes; the echo
// of a state the window system asked for itself is no news.
TEST_F(SdlDisplayTest, WindowManagerStatesBecomeStateChanges) {
  SdlHost host;
  const host::SurfaceId id = host.CreateSurface("states", 0, 0, 64, 48, 0);
  ASSERT_NE(id, 0u);
  const Uint32 window = SDL_GetWindowID(host.WindowOf(id));
  auto push = [&](Uint8 event) {
    SDL_Event e{};
    e.window.type = SDL_WINDOWEVENT;
    e.window.windowID = window;
    e.window.event = event;
    SDL_PushEvent(&e);
  };
  push(SDL_WINDOWEVENT_MINIMIZED);
  push(SDL_WINDOWEVENT_RESTORED);
  push(SDL_WINDOWEVENT_MAXIMIZED);
  // The window is maximized already, so this one must not be reported: four pushes give three
  // events.
  push(SDL_WINDOWEVENT_MAXIMIZED);
  // Takes everything off the queue and keeps only the state changes, so the second call below sees
  // just what was pushed after the first.
  auto states = [&] {
    std::vector<Event> out;
    Event event;
    while (host.PollEvent(&event)) {
      if (event.kind == EventKind::StateChanged) out.push_back(event);
    }
    return out;
  };
  std::vector<Event> events = states();
  ASSERT_EQ(events.size(), 3u);
  const host::SurfaceState expected[] = {host::SurfaceState::Minimized, host::SurfaceState::Normal,
                                         host::SurfaceState::Maximized};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(events[i].kind, EventKind::StateChanged);
    EXPECT_EQ(events[i].surface, id);
    EXPECT_EQ(events[i].state, expected[i]);
  }
  // The program asks for the normal state itself, so the restore event that follows agrees with
  // what the host has recorded and isn't reported.
  host.SetSurfaceState(id, host::SurfaceState::Normal);
  push(SDL_WINDOWEVENT_RESTORED);
  EXPECT_TRUE(states().empty());
}

TEST_F(SdlDisplayTest, WakeFromAnotherThreadEndsAWaitWithAndWithoutWindows) {
  SdlHost host;
  // The first round has no window at all, so Wake can't depend on one to carry its message.
  for (bool withWindow : {false, true}) {
    if (withWindow) {
      ASSERT_NE(host.CreateSurface("wake", 0, 0, 8, 8, 0), 0u);
    }
    std::thread waker([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      host.Wake();
    });
    host.Wait(-1);
    waker.join();
    Event event;
    // Empties the queue after each round, so a wake or event left from the first can't end the
    // wait of the second.
    while (host.PollEvent(&event)) {
    }
  }
}

}  // namespace

namespace {

TEST_F(SdlDisplayTest, ClipboardTextIsAnsiWithCrLfOnOurSideAndUtf8WithLfOnTheDisplays) {
  SdlHost host;
  // On the way out, both CR LF and a lone CR become a single LF, and the byte E9 becomes UTF-8.
  ASSERT_TRUE(host.SetClipboardText("caf\xE9\r\nline\rend"));
  char* display = SDL_GetClipboardText();
  ASSERT_NE(display, nullptr);
  EXPECT_STREQ(display, "caf\xC3\xA9\nline\nend");
  // SDL hands over a copy that the caller has to release with SDL_free.
  SDL_free(display);

  // On the way in, a lone LF becomes CR LF, while an existing CR LF stays as it is and isn't
  // doubled.
  ASSERT_EQ(SDL_SetClipboardText("\xE2\x82\xAC one\ntwo\r\nthree \xE4\xB8\x80"), 0);
  std::string text;
  ASSERT_TRUE(host.GetClipboardText(&text));
  EXPECT_EQ(text, "\x80 one\r\ntwo\r\nthree ?") << "the euro sign is 0x80; no ANSI form gives '?'";

  // Setting empty text succeeds, but reading it back reports false, so a caller has to test the
  // result and not the length.
  ASSERT_TRUE(host.SetClipboardText(""));
  EXPECT_FALSE(host.GetClipboardText(&text)) << "empty text is no text";
}

TEST_F(SdlDisplayTest, ADisplayEventReportsTheScreenSizeWhenItChanged) {
  SdlHost host;
  ASSERT_NE(host.CreateSurface("display", 0, 0, 16, 16, 0), 0u);
  int width = 0, height = 0;
  host.ScreenSize(&width, &height);
  auto displayEvents = [&] {
    std::vector<Event> found;
    Event event;
    while (host.PollEvent(&event)) {
      if (event.kind == EventKind::DisplayChanged) found.push_back(event);
    }
    return found;
  };
  // Throws away display events that came with the start or the new window, before the scripted one
  // is pushed.
  displayEvents();
  SDL_Event e{};
  e.type = SDL_DISPLAYEVENT;
  e.display.event = SDL_DISPLAYEVENT_CONNECTED;
  SDL_PushEvent(&e);
  std::vector<Event> first = displayEvents();
  // The first look reports the size, unless a display event of the server's own came
  // before and reported it already.
  ASSERT_LE(first.size(), 1u);
  for (const Event& event : first) {
    EXPECT_EQ(event.width, width);
    EXPECT_EQ(event.height, height);
  }
  // The same event a second time. The size is the one already reported, so nothing may come out,
  // although SDL did announce a change.
  SDL_PushEvent(&e);
  EXPECT_TRUE(displayEvents().empty()) << "the same size again";
}

}  // namespace

namespace {

TEST_F(SdlDisplayTest, APointerImageBecomesOneSdlCursorPerKey) {
  SdlHost host;
  ASSERT_NE(host.CreateSurface("pointer", 0, 0, 16, 16, 0), 0u);
  std::vector<uint32_t> argb(8 * 8, 0xFF00FF00u);
  // An 8 x 8 image with its hot spot at (2, 3). It only points to argb, which has to live as long
  // as the image is used.
  const host::PointerImage image{argb.data(), 8, 8, 2, 3};
  host.SetPointer(7, image);
  SDL_Cursor* made = host.CursorOf(7);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(SDL_GetCursor(), made);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  // Key 0 with an empty image hides the pointer. The cursor made for key 7 is kept, as the next
  // calls show.
  host.SetPointer(0, {});
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  host.SetPointer(7, image);
  EXPECT_EQ(host.CursorOf(7), made) << "made once";
  // The cursor is the current one at this moment, so forgetting it must also leave SDL with
  // another cursor to show.
  host.ForgetPointer(7);
  EXPECT_EQ(host.CursorOf(7), nullptr);
  EXPECT_NE(SDL_GetCursor(), nullptr) << "SDL's own cursor is back";
}

}  // namespace

namespace {

// A PCM WAV file: 8-bit mono at 8000 Hz, `samples` bytes of data.
std::vector<unsigned char> TestWave(uint32_t samples) {
  std::vector<unsigned char> v;
  // The header takes 44 bytes: 12 for RIFF and WAVE, 24 for the format chunk and 8 for the head of
  // the data chunk.
  v.reserve(44 + samples);
  auto text = [&](const char* s) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<unsigned char>(s[i]));
  };
  auto le32 = [&](uint32_t x) {
    // WAV numbers are little-endian, so the lowest byte is written first on any machine.
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<unsigned char>(x >> (8 * i)));
  };
  text("RIFF");
  // The RIFF size leaves out its own 8 bytes of tag and length: 44 + samples - 8.
  le32(36 + samples);
  text("WAVE");
  text("fmt ");
  le32(16);
  // The 16 bytes of the format chunk: format 1 for PCM, one channel, 8000 samples a second
  // (0x1F40), 8000 bytes a second, 1 byte per frame and 8 bits per sample.
  for (unsigned char b : {1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x40, 0x1F, 0, 0, 1, 0, 8, 0}) v.push_back(b);
  text("data");
  le32(samples);
  // Samples of 8 bits are unsigned, so silence is the middle value 128 and not 0.
  for (uint32_t i = 0; i < samples; ++i) v.push_back(128);
  return v;
}

// SDL's audio drivers need no display: "dummy" consumes the samples at the real rate.
TEST(SdlAudioTest, WavesPlayOnTheDummyDriverAndSyncPlaysWaitForTheEnd) {
  // SDL reads the variable when its audio starts, so it has to be set before the host opens a
  // device.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlHost host;
  const std::vector<unsigned char> wave = TestWave(80);  // 10 ms
  // The last two arguments are loop and sync. 80 samples at 8000 a second last 10 ms, which is how
  // long this call blocks.
  ASSERT_TRUE(host.PlayWave(wave.data(), wave.size(), false, true));
  ASSERT_NE(host.audio().device(), 0u) << "the dummy driver opened";
  EXPECT_FALSE(host.WavePlaying()) << "a sync play returns once the sound has ended";
  ASSERT_TRUE(host.PlayWave(wave.data(), wave.size(), true, false));
  EXPECT_TRUE(host.WavePlaying()) << "a loop plays until stopped";
  // A loop has no end of its own. Stopping it also closes the device, which then reads as 0.
  host.StopWave();
  EXPECT_FALSE(host.WavePlaying());
  EXPECT_EQ(host.audio().device(), 0u);
  std::vector<unsigned char> broken = wave;
  // Byte 8 is the W of WAVE. Without that tag the data is no wave, and PlayWave has to say so
  // before it plays anything.
  broken[8] = 'X';
  EXPECT_FALSE(host.PlayWave(broken.data(), broken.size(), false, false));
  // Later tests in the same process would otherwise take over this driver.
  unsetenv("SDL_AUDIODRIVER");
}

TEST(SdlAudioTest, WithoutAnAudioDeviceASoundIsSilentAndSucceeds) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  SdlHost host;
  const std::vector<unsigned char> wave = TestWave(80);
  // This is a sync play, so the call must not wait for the end of a sound that no device is
  // playing. A missing device counts as success, unlike the broken data in the test above.
  EXPECT_TRUE(host.PlayWave(wave.data(), wave.size(), false, true));
  EXPECT_EQ(host.audio().device(), 0u);
  EXPECT_FALSE(host.WavePlaying());
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
