// The multimedia timer and time functions under their usual header name.
#pragma once

#include "windows.h"
