// The shape of the routines that records hold in their handler slots.
#pragma once

#include <cstdint>

// A handler: a routine without arguments and without a result. 0 means "no handler".
using Handler = void (*)();

// The OnMessage slot: non-zero means that the handler has handled the message.
using MessageHandler = int32_t (*)();
