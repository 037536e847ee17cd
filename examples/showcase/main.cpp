/*
 * Hands the program's start straight to EntryRoutine and adds nothing itself.
 */
#include "core/entry.h"

int main() { EntryRoutine(); }
