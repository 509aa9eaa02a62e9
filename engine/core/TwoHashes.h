// Two 64-bit hashes of the same bytes made differently, eight bytes at a step: one names a
// cached file, the other checks it, so a collision of the first is not trusted. The byte order
// is the machine's: the files hashed this way are this machine's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pf {

struct TwoHashes {
    uint64_t a = 0xcbf29ce484222325ull;
    uint64_t b = 0x9e3779b97f4a7c15ull;
    void word(uint64_t w) {
        a = (a ^ w) * 0x100000001b3ull;
        a ^= a >> 29;
        b += w * 0xc2b2ae3d27d4eb4full;
        b = ((b << 31) | (b >> 33)) * 0x9e3779b185ebca87ull;
    }
    void bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        size_t whole = n / 8 * 8;
        for (size_t i = 0; i < whole; i += 8) {
            uint64_t w;
            std::memcpy(&w, p + i, 8);
            word(w);
        }
        uint64_t tail = 0;
        if (n > whole) std::memcpy(&tail, p + whole, n - whole);  // nothing to hash may be null
        word(tail ^ (uint64_t(n) << 56));
    }
    uint64_t finishA() const { return a ^ (a >> 32); }
    uint64_t finishB() const { return b ^ (b >> 29); }
};

}  // namespace pf
