// Opening SDL's video on a display that someone can see.
//
// SDL's own order takes the next driver that starts whenever one fails, down to
// "offscreen", whose windows nobody sees: a program would then wait for an answer to a
// message box that is nowhere. Here X11 (where DISPLAY is set) and then Wayland (where
// a compositor's socket exists) are asked for by name, and when neither opens, the
// program ends at once with one line on standard error and kExitNoDisplay. A driver
// named in SDL_VIDEODRIVER is the only one tried, offscreen and dummy included.
#pragma once

namespace host::sdl {

// The exit code of a program that finds no display to show its windows on (sysexits'
// EX_UNAVAILABLE; the run-time's own fatal errors end with 1 to 4).
inline constexpr int kExitNoDisplay = 69;

// Opens SDL's video subsystem on X11 or Wayland, or on the driver SDL_VIDEODRIVER
// names; when it cannot, writes what was tried and how to fix it and ends the process
// with kExitNoDisplay.
void OpenVideoOrExit();

}  // namespace host::sdl
