// Dynamic strings in blocks of global memory, a pool of eight descriptors for
// temporary results, and the byte helpers they use.
//
// A string's block is moveable, zero-filled when allocated or grown (GMEM_MOVEABLE |
// GMEM_ZEROINIT | GMEM_DDESHARE) and stays locked for as long as it exists. Characters
// are single bytes; after ReserveString, AssignBytes and AppendBytes the string is
// zero-terminated in its block, and Length does not count the terminator.
//
// A failed allocation or reallocation ends the process through FatalError(2)
// ("Insufficient memory"); an operation either completes or the process ends.
//
// Nothing here is synchronised: the operations, the pool and its cursor belong to the
// thread that uses them (the GUI thread), and ScrambleString also borrows the random
// generator's state.
#pragma once

#include <cstdint>

#include "win32.h"

struct StringDescriptor {
  char* Chars;        // the characters in the locked block; null without a block
  int32_t Length;     // characters; the next append writes at Chars + Length
  int32_t HighWater;  // the largest Length since the string was last emptied
  int32_t Capacity;   // the block's size as GlobalSize reports it
  HGLOBAL Block;      // null without a block
};

inline constexpr int kTempStringCount = 8;

// Temporary results, handed out in rotation: a temporary stays valid for the next
// seven hand-outs; the eighth after it reuses its descriptor.
extern StringDescriptor TempStringPool[kTempStringCount];

// The pool descriptor handed out last; null before the first hand-out.
extern StringDescriptor* TempStringCursor;

// The fixed empty string that text reads return when there is nothing to read.
extern const char EmptyString[1];

// Moves TempStringCursor to the next pool descriptor, from the first after the
// eighth (and from anywhere outside the pool); changes nothing else.
void NextTempString();

// Copies count / 4 whole 32-bit words, then the count % 4 remaining bytes, from lower
// to higher addresses; overlapping ranges get no special treatment.
void CopyBytes(const void* source, void* destination, uint32_t count);

// Empties the string; frees its block only when it is larger than 256 bytes.
void ReleaseString(StringDescriptor& string);

// Makes room for n characters and empties the string (four zero bytes at Chars). The
// block is kept when its Capacity already holds (n + 16) XOR 3 bytes.
void ReserveString(StringDescriptor& string, int32_t n);

// Reallocates the block to (n + n / 4 + 16) XOR 3 bytes, keeping the contents; Chars
// may change. A string without a block gets a new one of that size.
void GrowString(StringDescriptor& string, int32_t n);

// Sets Length and HighWater to the number of bytes before the first zero byte in the
// block.
void RescanLength(StringDescriptor& string);

// Replaces the contents with n bytes from source.
void AssignBytes(const void* source, StringDescriptor& string, int32_t n);

// Appends n bytes from source (none for n <= 0), growing the block when it cannot
// hold them and the terminator; then writes the terminator. A string without a block
// gets one first (as from ReserveString), so the bytes land in a fresh block.
void AppendBytes(const void* source, StringDescriptor& string, int32_t n);

// Number of bytes before the first zero byte; 0 for a null pointer.
int32_t TextLength(const char* text);

// XORs the string's bytes up to HighWater with values drawn from the random generator
// seeded with key, then puts the generator's state back. Applying it twice with the
// same key restores the string.
void ScrambleString(StringDescriptor& string, uint32_t key);
