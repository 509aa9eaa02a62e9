// A layer mask names the 32 object layers; a number that is not a layer names none of them.
#include <gtest/gtest.h>

#include "platform/types.h"

using pf::LayerMask;

TEST(LayerMask, OfGivesJustThatLayerAndNothingForANonLayer) {
    struct Case {
        int layer;
        uint32_t bits;
    };
    const Case cases[] = {{0, 1u}, {9, 1u << 9}, {31, 1u << 31}, {-1, 0}, {32, 0}, {200, 0}};
    for (const Case& c : cases) {
        LayerMask m = LayerMask::of(c.layer);
        EXPECT_EQ(m.bits, c.bits) << c.layer;
        EXPECT_EQ(m.has(c.layer), c.bits != 0) << c.layer;
        EXPECT_FALSE(LayerMask::all().has(c.layer) && c.bits == 0) << c.layer;
    }
}
