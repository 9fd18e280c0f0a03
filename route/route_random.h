// The search's own random numbers, so that a start value gives the same
// numbers with every compiler and library (the standard library's
// distributions may give other numbers in another library).
#ifndef HM_ROUTE_ROUTE_RANDOM_H
#define HM_ROUTE_ROUTE_RANDOM_H

#include <stdint.h>

struct RouteRandom {
    uint64_t state;
};

// splitmix64: every start value, 0 included, gives a full-period stream.
inline uint64_t NextRandom(RouteRandom* random)
{
    uint64_t z = (random->state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A number from 0 to bound - 1; bound is at least 1.
inline int RandomBelow(RouteRandom* random, int bound)
{
    return (int)((NextRandom(random) >> 32) % (uint64_t)bound);
}

// A number in [0, 1).
inline double RandomFraction(RouteRandom* random)
{
    return (double)(NextRandom(random) >> 11) * (1.0 / 9007199254740992.0);
}

#endif
