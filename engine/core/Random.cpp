// The game's random numbers: splitmix64, one stream for the whole run.
#include <cstdint>

#include "engine/core/ProcessState.h"
#include "platform/engine.h"

namespace pf::Random {

namespace {
uint64_t g_state = 1;
PF_PROCESS_RESET([] { g_state = 1; });

uint64_t next() {
    uint64_t z = (g_state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
}  // namespace

void InitState(uint64_t seed) { g_state = seed; }

float value() { return float(next() >> 40) / float((1u << 24) - 1); }  // 24 bits: exact floats

float Range(float min, float max) { return min + (max - min) * value(); }

int Range(int min, int max) {
    if (max <= min) return min;
    uint64_t span = uint64_t(int64_t(max) - int64_t(min));
    return int(int64_t(min) + int64_t(next() % span));
}

}  // namespace pf::Random
