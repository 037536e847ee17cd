// The run-time layer: everything a program written in its style includes.
#pragma once

#include "win32.h"
