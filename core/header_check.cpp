// Compiles the run-time layer's public header on its own.
#include "core/runtime.h"
