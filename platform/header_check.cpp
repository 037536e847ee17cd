// Compiles every declaration header of the stand-in once, so that a header that does
// not stand on its own breaks the build here rather than in some later user.
#include "win32.h"
