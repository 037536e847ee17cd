// The run-time's random generator: the minimal standard multiplicative congruential
// generator (16807 modulo 2^31 - 1), stepped with Schrage's decomposition so that no
// intermediate value needs more than 32 bits.
//
// The generator is one process-wide, unsynchronised object: Random, SetRandomSeed and
// ScrambleString (which borrows the state) must not run on two threads at once. The
// draw test seeds it on the GUI thread before its timer starts and afterwards draws
// only on the timer's thread.
#pragma once

#include <cstdint>

// The generator's state; 12345678 until the first SetRandomSeed.
extern uint32_t RandomSeed;

void SetRandomSeed(uint32_t value);

// Steps the generator once. For n > 0 the result is an integer from 0 to n (the new
// state modulo n + 1); for n = 0 it is a real below 1, one of the multiples of
// 1/16777215 from 0 to 16777214/16777215. Both come back as the run-time's real type,
// so that application arithmetic such as PrevBallX + TickTemp * Random(16) needs no
// conversion; every 32-bit integer is exact in it. A negative bound written in a
// signed type arrives as the unsigned number of the same bits.
long double Random(uint32_t n);
