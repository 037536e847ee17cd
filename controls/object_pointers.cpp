/*
 * Gives each thread its own pair of object pointers, initially null.
 */
#include "controls/object_pointers.h"

thread_local void* CurrentObject = nullptr;
thread_local void* ReadObject = nullptr;
