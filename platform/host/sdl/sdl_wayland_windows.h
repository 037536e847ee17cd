// Wayland windows without EGL.
//
// SDL 2.26's Wayland driver makes every window that is not a Vulkan window an OpenGL
// window: it loads EGL, whose Mesa driver initialises on the compositor's connection
// (llvmpipe where there is no GPU, LLVM and all), and gives the window an EGL surface.
// Nothing here draws with OpenGL, yet that is some 55 MiB of the program's memory,
// four times the rest. A Vulkan window gets neither, and for one SDL makes no Vulkan
// objects either: it loads the Vulkan loader, checks that the loader offers the
// surface and Wayland surface extensions, and leaves the rest to the program. So the
// program hands SDL a stand-in loader of its own, which has those two extensions and
// no function besides listing them, and creates its Wayland windows as Vulkan windows.
//
// SDL takes the loader from a library by name; the stand-in is the program itself,
// whose vkGetInstanceProcAddr the link exports (CMakeLists.txt). Where SDL cannot
// take it, the windows are made as before, with their EGL surfaces.
#pragma once

#include <SDL.h>

namespace host::sdl {

// On SDL's Wayland driver, after video is open: gives SDL the stand-in loader. The
// flag that keeps new windows from EGL: SDL_WINDOW_VULKAN once SDL has the stand-in,
// else 0 (other drivers; an SDL that refused it).
Uint32 UseWindowsWithoutEgl();
// After the last window that UseWindowsWithoutEgl's flag made is destroyed, for each
// call that returned the flag.
void EndWindowsWithoutEgl();

}  // namespace host::sdl
