// A large level's nav mesh is baked as tiles: paths across tile edges are as good as over the
// level baked whole, and a damaged set of tiles is refused, never half-loaded.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/navigation/NavMeshBuild.h"

using namespace pf::navigation;

namespace {

// A 40 m square floor with a long wall across its middle and a gap at one end.
struct Level {
    std::vector<float> verts;
    std::vector<int> tris;
    void box(float x0, float y0, float z0, float x1, float y1, float z1) {
        int base = int(verts.size() / 3);
        for (int i = 0; i < 8; ++i)
            verts.insert(verts.end(), {i & 1 ? x1 : x0, i & 2 ? y1 : y0, i & 4 ? z1 : z0});
        // Faces wound outward, as the physics world hands them over.
        const int faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                  {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
        for (const auto& f : faces)
            tris.insert(tris.end(), {base + f[0], base + f[1], base + f[2]});
    }
    Level() {
        box(-20, -1, -20, 20, 0, 20);
        box(-20, 0, -0.25f, 14, 3, 0.25f);
    }
};

// The length of the path from `a` to `b`, or -1 when there is none.
float pathLength(const dtNavMesh& mesh, const float a[3], const float b[3]) {
    dtNavMeshQuery query;
    if (dtStatusFailed(query.init(&mesh, 2048))) return -1;
    dtQueryFilter filter;
    const float extents[3] = {1, 2, 1};
    dtPolyRef from = 0, to = 0;
    float na[3], nb[3];
    query.findNearestPoly(a, extents, &filter, &from, na);
    query.findNearestPoly(b, extents, &filter, &to, nb);
    if (!from || !to) return -1;
    dtPolyRef polys[512];
    int npolys = 0;
    query.findPath(from, to, na, nb, &filter, polys, &npolys, 512);
    if (npolys == 0) return -1;
    float points[512 * 3];
    int npoints = 0;
    query.findStraightPath(na, nb, polys, npolys, points, nullptr, nullptr, &npoints, 512);
    float length = 0;
    for (int i = 1; i < npoints; ++i) {
        const float* p = &points[(i - 1) * 3];
        const float* q = &points[i * 3];
        length += std::sqrt((q[0] - p[0]) * (q[0] - p[0]) + (q[2] - p[2]) * (q[2] - p[2]));
    }
    // Reaching the far end, not just the nearest place.
    const float* last = &points[(npoints - 1) * 3];
    if (std::fabs(last[0] - b[0]) > 0.5f || std::fabs(last[2] - b[2]) > 0.5f) return -1;
    return length;
}

TEST(NavTiles, APathAcrossTilesIsAsGoodAsOverTheWholeLevel) {
    Level level;
    BuildSettings s;
    std::string error;
    std::vector<unsigned char> whole = BakeNavMeshData(level.verts, level.tris, s, error);
    ASSERT_FALSE(whole.empty()) << error;
    // 32 cells of 0.2 m: tiles 6.4 m a side, seven by seven over the floor.
    std::vector<unsigned char> tiled = BakeNavMeshData(level.verts, level.tris, s, error, 32);
    ASSERT_FALSE(tiled.empty()) << error;
    NavMeshPtr one = NavMeshFromData(whole, error);
    ASSERT_TRUE(one) << error;
    NavMeshPtr many = NavMeshFromData(tiled, error);
    ASSERT_TRUE(many) << error;
    EXPECT_EQ(one->getMaxTiles(), 1);
    int loaded = 0;
    for (int i = 0; i < many->getMaxTiles(); ++i) {
        const dtMeshTile* t = static_cast<const dtNavMesh&>(*many).getTile(i);
        if (t && t->header) ++loaded;
    }
    // Of the 49, corner tiles may hold too little floor once the agent keeps off its edge.
    EXPECT_GE(loaded, 40);

    // From one side of the wall to the other: round its open end, over many tile edges.
    const float a[3] = {-15, 0, -5}, b[3] = {-15, 0, 5};
    float around = pathLength(*one, a, b);
    ASSERT_GT(around, 2 * 29.f) << "the path goes round the wall's end";
    EXPECT_NEAR(pathLength(*many, a, b), around, around * 0.02f);
    // Straight along the floor, beside the wall.
    const float c[3] = {-18, 0, -10}, d[3] = {18, 0, -10};
    EXPECT_NEAR(pathLength(*many, c, d), 36, 0.5f);
}

// A level larger than one tile's grid (over 200 m square at the usual cell size) is baked as
// tiles without being asked, and is walked corner to corner.
TEST(NavTiles, ALevelTooWideForOneTileIsBakedAsTiles) {
    Level level;
    level.verts.clear(), level.tris.clear();
    level.box(-105, -1, -105, 105, 0, 105);
    std::string error;
    std::vector<unsigned char> data =
        BakeNavMeshData(level.verts, level.tris, BuildSettings{}, error);
    ASSERT_FALSE(data.empty()) << error;
    NavMeshPtr mesh = NavMeshFromData(data, error);
    ASSERT_TRUE(mesh) << error;
    EXPECT_GT(mesh->getMaxTiles(), 1);
    const float a[3] = {-100, 0, -100}, b[3] = {100, 0, 100};
    EXPECT_NEAR(pathLength(*mesh, a, b), 200 * std::sqrt(2.f), 0.5f);
}

TEST(NavTiles, ADamagedSetOfTilesIsRefused) {
    Level level;
    std::string error;
    const std::vector<unsigned char> good =
        BakeNavMeshData(level.verts, level.tris, BuildSettings{}, error, 64);
    ASSERT_FALSE(good.empty()) << error;
    ASSERT_TRUE(NavMeshFromData(good, error)) << error;
    using Bytes = std::vector<unsigned char>;
    const size_t header = 4 + 4 + 12 + 8 + 8;  // magic, count, origin, tile sizes, limits
    struct Case {
        const char* name;
        std::function<void(Bytes&)> spoil;
    };
    const Case cases[] = {
        {"cut after the header", [&](Bytes& b) { b.resize(header); }},
        {"cut inside a tile", [](Bytes& b) { b.resize(b.size() - 9); }},
        {"running on past the last tile", [](Bytes& b) { b.insert(b.end(), 16, 0); }},
        {"more tiles than it holds", [](Bytes& b) { b[4] += 1; }},
        {"no tiles", [](Bytes& b) { std::memset(&b[4], 0, 4); }},
        {"a tile's size past the end", [&](Bytes& b) { std::memset(&b[header], 0xff, 4); }},
        {"a tile that is not Detour's", [&](Bytes& b) { b[header + 4] ^= 0x5a; }},
        {"no room to number its tiles", [](Bytes& b) { std::memset(&b[28], 0, 4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes spoiled = good;
        c.spoil(spoiled);
        error.clear();
        EXPECT_FALSE(NavMeshFromData(spoiled, error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
