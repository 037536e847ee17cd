// The SDL host as the host interface sees it: made by the one place that picks a host
// (host/host.cpp), which needs nothing else of it.
#pragma once

#include "host/host.h"

namespace host::sdl {

// A new SDL host; SDL itself starts on its first use.
Host* NewSdlHost();

}  // namespace host::sdl
