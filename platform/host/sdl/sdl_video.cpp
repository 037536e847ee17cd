// Which SDL video driver the programs use, and the end of a program without a display.
#include "host/sdl/sdl_video.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace host::sdl {
namespace {

// Starts SDL's video on `driver`. A busy X server does drop connections while they are
// being set up, so X11 gets a few tries, a little apart.
bool StartDriver(const char* driver) {
  const int tries = std::strcmp(driver, "x11") == 0 ? 5 : 1;
  for (int attempt = 0; attempt < tries; ++attempt) {
    if (attempt > 0) SDL_Delay(20u << attempt);  // 40, 80, 160, 320 ms
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    const bool opened = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (opened) return true;
  }
  return false;
}

// Where libwayland would connect: WAYLAND_DISPLAY (a path, or a name in
// XDG_RUNTIME_DIR), by default "wayland-0". Empty when it cannot say.
std::string WaylandSocketPath() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  if (!name || !*name) name = "wayland-0";
  if (name[0] == '/') return name;
  const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  if (!runtimeDir || !*runtimeDir) return {};
  return std::string(runtimeDir) + "/" + name;
}

bool IsSocket(const std::string& path) {
  struct stat info;
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// SDL 2.26 reads a window's X11 class (its res_name and res_class) from the environment
// variable SDL_VIDEO_X11_WMCLASS, and its Wayland app_id from SDL_VIDEO_WAYLAND_WMCLASS or
// else the X11 one, once, as the video subsystem starts; without them it takes the name
// of the file /proc/self/exe links to, or "SDL_App". While this object lives, the X11
// variable holds the program's own name (the last part of argv[0], as in its messages),
// so that desktops match the windows to the desktop entry that starts the program, also
// when it runs through the dynamic loader or a tool. A name the user set stays, and the
// environment is left as it was found, so that no program started later inherits ours.
class WindowClassFromProgramName {
 public:
  WindowClassFromProgramName() {
    const char* name = program_invocation_short_name;
    if (!std::getenv(kX11Class) && name && *name) set_ = setenv(kX11Class, name, 0) == 0;
  }
  ~WindowClassFromProgramName() {
    if (set_) unsetenv(kX11Class);
  }
  WindowClassFromProgramName(const WindowClassFromProgramName&) = delete;
  WindowClassFromProgramName& operator=(const WindowClassFromProgramName&) = delete;

 private:
  static constexpr const char* kX11Class = "SDL_VIDEO_X11_WMCLASS";
  bool set_ = false;
};

[[noreturn]] void ExitNoDisplay(const std::string& tried) {
  std::fprintf(stderr, "%s: no display: %s; run under X11 or Wayland, or set SDL_VIDEODRIVER=offscreen\n",
               program_invocation_short_name, tried.c_str());
  std::fflush(stderr);
  // Nothing of the program's has run that needs ending: no window was ever shown.
  std::_Exit(kExitNoDisplay);
}

}  // namespace

void OpenVideoOrExit() {
  const WindowClassFromProgramName windowClass;
  // SDL_VIDEODRIVER, read through SDL's hint, which falls back to the environment.
  if (const char* named = SDL_GetHint(SDL_HINT_VIDEODRIVER); named && *named) {
    const std::string driver = named;
    if (StartDriver(driver.c_str())) return;
    ExitNoDisplay("SDL_VIDEODRIVER=" + driver + " does not start (" + SDL_GetError() + ")");
  }

  std::string tried;
  const char* display = std::getenv("DISPLAY");
  if (display && *display) {
    if (StartDriver("x11")) return;
    tried = std::string("cannot open the X display \"") + display + "\"";
  } else {
    tried = "DISPLAY is not set";
  }

  // WAYLAND_SOCKET hands over a connection already made; otherwise a compositor must
  // be listening where libwayland looks, or it only complains about the path.
  const std::string socket = WaylandSocketPath();
  const char* handed = std::getenv("WAYLAND_SOCKET");
  if ((handed && *handed) || IsSocket(socket)) {
    if (StartDriver("wayland")) return;
    tried += handed && *handed ? " and the Wayland connection in WAYLAND_SOCKET does not start"
                               : " and the Wayland compositor at " + socket + " does not answer";
  } else if (socket.empty()) {
    tried += " and XDG_RUNTIME_DIR, where Wayland compositors listen, is not set";
  } else {
    tried += " and no Wayland compositor at " + socket;
  }
  ExitNoDisplay(tried);
}

}  // namespace host::sdl
