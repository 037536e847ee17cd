/*
 * Turns a fatal error into a C++ exception carrying its index.
 */
#include "core/fatal_error.h"
#include "services/fatal_error_double.h"

void FatalError(int32_t index) { throw FatalErrorRaised{index}; }
