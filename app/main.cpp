// veldraw: the draw test. It takes no arguments; the exit code is the message loop's.
#include "core/entry.h"

int main() { EntryRoutine(); }
