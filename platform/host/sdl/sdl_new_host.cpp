/*
 * Keeps SdlHost's header, and SDL's with it, away from callers.
 */
#include "host/sdl/sdl_new_host.h"

#include "host/sdl/sdl_host.h"

namespace host::sdl {

// The caller owns the result.
Host* NewSdlHost() { return new SdlHost; }

}  // namespace host::sdl
