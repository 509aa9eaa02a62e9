#include "engine/navigation/NavMeshBuild.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace pf::navigation {

namespace {

constexpr long kMaxCells = 2048L * 2048L;  // beyond this the cells grow rather than the memory
// A grid up to this size is baked as one tile (every story scene is); a larger one, or one
// whose surface has more vertices than a tile can number, as tiles of kTileCells a side.
constexpr long kOneTileCells = 1024L * 1024L;
constexpr int kTileCells = 256;
constexpr const char* kTooManyVertices = "the walkable surface has too many vertices for one tile";
constexpr const char* kNothingWalkable = "nothing is walkable for an agent of this size";
constexpr unsigned short kWalkFlag = 1;

// Recast's intermediate results, freed however the build ends.
struct Scratch {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* compact = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* polys = nullptr;
    rcPolyMeshDetail* detail = nullptr;
    ~Scratch() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polys);
        rcFreePolyMeshDetail(detail);
    }
};

// The voxel grid over the geometry, sized for the agent. False and `error` when the geometry
// spans nothing.
bool configureGrid(const std::vector<float>& verts, const BuildSettings& s, rcConfig& cfg,
                   std::string& error) {
    cfg = rcConfig{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    rcCalcBounds(verts.data(), int(verts.size() / 3), cfg.bmin, cfg.bmax);
    // A margin of cells all round: geometry thinner than a cell would give Recast an empty
    // grid, and triangles on the grid's very edge would be written past its end.
    for (int axis : {0, 2}) {
        cfg.bmin[axis] -= 2 * cfg.cs;
        cfg.bmax[axis] += 2 * cfg.cs;
    }
    cfg.bmin[1] -= cfg.ch;
    cfg.bmax[1] += s.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (long(cfg.width) * long(cfg.height) > kMaxCells) {
        cfg.cs *= std::sqrt(float(long(cfg.width) * long(cfg.height)) / float(kMaxCells));
        rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    }
    if (cfg.width < 1 || cfg.height < 1) {
        error = "the geometry has no extent";
        return false;
    }
    cfg.walkableSlopeAngle = s.agentSlope;
    cfg.walkableHeight = std::max(3, int(std::ceil(s.agentHeight / cfg.ch)));
    cfg.walkableClimb = std::max(0, int(std::floor(s.agentClimb / cfg.ch)));
    cfg.walkableRadius = std::max(0, int(std::ceil(s.agentRadius / cfg.cs)));
    cfg.maxEdgeLen = int(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Islands under two square metres (a crate top) are dropped; regions under 16 are merged
    // into their neighbours.
    cfg.minRegionArea = std::max(1, int(2 / (cfg.cs * cfg.cs)));
    cfg.mergeRegionArea = std::max(1, int(16 / (cfg.cs * cfg.cs)));
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 6 * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;
    return true;
}

// The triangles as solid spans, with what the agent cannot stand on or under filtered out.
bool rasterise(rcContext& ctx, const std::vector<float>& verts, const std::vector<int>& tris,
               const rcConfig& cfg, Scratch& r, std::string& error) {
    int nverts = int(verts.size() / 3), ntris = int(tris.size() / 3);
    r.solid = rcAllocHeightfield();
    if (!r.solid || !rcCreateHeightfield(&ctx, *r.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                         cfg.cs, cfg.ch)) {
        error = "out of memory for the height field";
        return false;
    }
    std::vector<unsigned char> areas(size_t(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris,
                              *r.solid, cfg.walkableClimb)) {
        error = "could not rasterise the geometry";
        return false;
    }
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *r.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *r.solid);
    return true;
}

// The walkable spans as regions, outlines and finally polygons with their detail heights.
bool buildPolygons(rcContext& ctx, const rcConfig& cfg, Scratch& r, std::string& error) {
    r.compact = rcAllocCompactHeightfield();
    r.contours = rcAllocContourSet();
    r.polys = rcAllocPolyMesh();
    r.detail = rcAllocPolyMeshDetail();
    if (!r.compact || !r.contours || !r.polys || !r.detail ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid,
                                   *r.compact) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *r.compact) ||
        !rcBuildDistanceField(&ctx, *r.compact) ||
        !rcBuildRegions(&ctx, *r.compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea) ||
        !rcBuildContours(&ctx, *r.compact, cfg.maxSimplificationError, cfg.maxEdgeLen,
                         *r.contours) ||
        !rcBuildPolyMesh(&ctx, *r.contours, cfg.maxVertsPerPoly, *r.polys) ||
        !rcBuildPolyMeshDetail(&ctx, *r.polys, *r.compact, cfg.detailSampleDist,
                               cfg.detailSampleMaxError, *r.detail)) {
        error = "Recast could not build the walkable surface";
        return false;
    }
    if (r.polys->npolys == 0) {
        error = kNothingWalkable;
        return false;
    }
    if (r.polys->nverts >= 0xffff) {
        error = kTooManyVertices;
        return false;
    }
    for (int i = 0; i < r.polys->npolys; ++i) r.polys->flags[i] = kWalkFlag;
    return true;
}

// The polygons packed as the tile Detour loads, at column `tileX` and row `tileY` of the tiles.
std::vector<unsigned char> packTile(const rcConfig& cfg, const BuildSettings& s, const Scratch& r,
                                    std::string& error, int tileX = 0, int tileY = 0) {
    dtNavMeshCreateParams params{};
    params.tileX = tileX;
    params.tileY = tileY;
    params.verts = r.polys->verts;
    params.vertCount = r.polys->nverts;
    params.polys = r.polys->polys;
    params.polyAreas = r.polys->areas;
    params.polyFlags = r.polys->flags;
    params.polyCount = r.polys->npolys;
    params.nvp = r.polys->nvp;
    params.detailMeshes = r.detail->meshes;
    params.detailVerts = r.detail->verts;
    params.detailVertsCount = r.detail->nverts;
    params.detailTris = r.detail->tris;
    params.detailTriCount = r.detail->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, r.polys->bmin);
    rcVcopy(params.bmax, r.polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "Detour could not pack the nav mesh";
        return {};
    }
    std::vector<unsigned char> tile(data, data + size);
    dtFree(data);
    return tile;
}

// A set of tiles as the cache keeps it: this header, then each tile's size and bytes. A single
// tile is kept as Detour packs it (it begins with Detour's own magic, never this one).
constexpr char kSetMagic[4] = {'H', 'S', 'T', 'S'};
struct SetHeader {
    char magic[4];
    uint32_t count;
    float orig[3];
    float tileWidth, tileHeight;
    uint32_t maxTiles, maxPolys;
};

uint32_t nextPow2(uint32_t v) {
    uint32_t p = 1;
    while (p < v) p <<= 1;
    return p;
}

int bitsOf(uint32_t pow2) {
    int b = 0;
    while ((1u << b) < pow2) ++b;
    return b;
}

// The walkable surface as square tiles of `tileCells` cells a side over the grid `whole`,
// each rasterised from the triangles that reach it (with a border so that tiles meet cleanly).
std::vector<unsigned char> bakeTiles(const std::vector<float>& verts, const std::vector<int>& tris,
                                     const BuildSettings& s, const rcConfig& whole, int tileCells,
                                     std::string& error) {
    const int across = (whole.width + tileCells - 1) / tileCells;
    const int down = (whole.height + tileCells - 1) / tileCells;
    const float tileSize = float(tileCells) * whole.cs;
    rcConfig cfg = whole;
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.height = tileCells + 2 * cfg.borderSize;
    const float border = float(cfg.borderSize) * cfg.cs;
    // Each triangle's extent on the ground, to hand each tile only what reaches it.
    const size_t ntris = tris.size() / 3;
    std::vector<float> extent(ntris * 4);
    for (size_t t = 0; t < ntris; ++t) {
        float* e = &extent[t * 4];
        e[0] = e[2] = verts[size_t(tris[t * 3]) * 3];
        e[1] = e[3] = verts[size_t(tris[t * 3]) * 3 + 2];
        for (int k = 1; k < 3; ++k) {
            float x = verts[size_t(tris[t * 3 + k]) * 3],
                  z = verts[size_t(tris[t * 3 + k]) * 3 + 2];
            e[0] = std::min(e[0], x), e[2] = std::max(e[2], x);
            e[1] = std::min(e[1], z), e[3] = std::max(e[3], z);
        }
    }
    std::vector<std::vector<unsigned char>> tiles;
    uint32_t mostPolys = 1;
    std::vector<int> near;
    rcContext ctx(false);
    for (int ty = 0; ty < down; ++ty)
        for (int tx = 0; tx < across; ++tx) {
            cfg.bmin[0] = whole.bmin[0] + float(tx) * tileSize - border;
            cfg.bmin[2] = whole.bmin[2] + float(ty) * tileSize - border;
            cfg.bmax[0] = whole.bmin[0] + float(tx + 1) * tileSize + border;
            cfg.bmax[2] = whole.bmin[2] + float(ty + 1) * tileSize + border;
            near.clear();
            for (size_t t = 0; t < ntris; ++t) {
                const float* e = &extent[t * 4];
                if (e[2] < cfg.bmin[0] || e[0] > cfg.bmax[0] || e[3] < cfg.bmin[2] ||
                    e[1] > cfg.bmax[2])
                    continue;
                near.insert(near.end(), {tris[t * 3], tris[t * 3 + 1], tris[t * 3 + 2]});
            }
            if (near.empty()) continue;
            Scratch r;
            std::string why;
            if (!rasterise(ctx, verts, near, cfg, r, error)) return {};
            if (!buildPolygons(ctx, cfg, r, why)) {
                if (why == kNothingWalkable) continue;  // nothing to stand on in this tile
                error = why;
                return {};
            }
            std::vector<unsigned char> tile = packTile(cfg, s, r, error, tx, ty);
            if (tile.empty()) return {};
            mostPolys = std::max(mostPolys, uint32_t(r.polys->npolys));
            tiles.push_back(std::move(tile));
        }
    if (tiles.empty()) {
        error = kNothingWalkable;
        return {};
    }
    SetHeader h{};
    std::copy(std::begin(kSetMagic), std::end(kSetMagic), h.magic);
    h.count = uint32_t(tiles.size());
    rcVcopy(h.orig, whole.bmin);
    h.tileWidth = h.tileHeight = tileSize;
    h.maxTiles = nextPow2(uint32_t(across * down));
    h.maxPolys = nextPow2(mostPolys);
    // Detour's 32-bit polygon references leave 22 bits for tile and polygon together.
    if (bitsOf(h.maxTiles) + bitsOf(h.maxPolys) > 22) {
        error = "the walkable surface needs more tiles than a nav mesh can number";
        return {};
    }
    std::vector<unsigned char> set(sizeof h);
    std::memcpy(set.data(), &h, sizeof h);
    for (const auto& tile : tiles) {
        uint32_t size = uint32_t(tile.size());
        const auto* bytes = reinterpret_cast<const unsigned char*>(&size);
        set.insert(set.end(), bytes, bytes + sizeof size);
        set.insert(set.end(), tile.begin(), tile.end());
    }
    return set;
}

// A nav mesh over a copy of each tile of a set; null with `error` when the set is malformed or
// Detour refuses a tile.
NavMeshPtr meshFromSet(const std::vector<unsigned char>& set, std::string& error) {
    SetHeader h;
    std::memcpy(&h, set.data(), sizeof h);
    dtNavMeshParams params{};
    rcVcopy(params.orig, h.orig);
    params.tileWidth = h.tileWidth;
    params.tileHeight = h.tileHeight;
    params.maxTiles = int(h.maxTiles);
    params.maxPolys = int(h.maxPolys);
    NavMeshPtr mesh(dtAllocNavMesh(), NavMeshDeleter{});
    if (!mesh || h.count == 0 || h.maxTiles < h.count || !(h.tileWidth > 0) ||
        !(h.tileHeight > 0) || dtStatusFailed(mesh->init(&params))) {
        error = "Detour could not load the nav mesh";
        return nullptr;
    }
    size_t at = sizeof h;
    for (uint32_t i = 0; i < h.count; ++i) {
        uint32_t size = 0;
        if (set.size() - at < sizeof size) break;
        std::memcpy(&size, set.data() + at, sizeof size);
        at += sizeof size;
        if (size == 0 || set.size() - at < size) break;
        auto* data = static_cast<unsigned char*>(dtAlloc(int(size), DT_ALLOC_PERM));
        if (!data) {
            error = "out of memory for the nav mesh";
            return nullptr;
        }
        std::memcpy(data, set.data() + at, size);
        at += size;
        if (dtStatusFailed(mesh->addTile(data, int(size), DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            error = "Detour could not load a tile of the nav mesh";
            return nullptr;
        }
        if (i + 1 == h.count && at == set.size()) return mesh;
    }
    error = "the nav mesh's tiles are cut short or run on";
    return nullptr;
}

}  // namespace

void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

std::vector<unsigned char> BakeNavMeshTile(const std::vector<float>& verts,
                                           const std::vector<int>& tris, const BuildSettings& s,
                                           std::string& error) {
    if (tris.size() / 3 == 0) {
        error = "no static geometry to walk on";
        return {};
    }
    rcConfig cfg;
    if (!configureGrid(verts, s, cfg, error)) return {};
    rcContext ctx(false);
    Scratch r;
    if (!rasterise(ctx, verts, tris, cfg, r, error) || !buildPolygons(ctx, cfg, r, error))
        return {};
    return packTile(cfg, s, r, error);
}

NavMeshPtr NavMeshFromTile(const std::vector<unsigned char>& tile, std::string& error) {
    // Detour keeps (and frees) the buffer it is given, and flips nothing in our copy.
    auto* data = static_cast<unsigned char*>(dtAlloc(int(tile.size()), DT_ALLOC_PERM));
    NavMeshPtr mesh(dtAllocNavMesh(), NavMeshDeleter{});
    if (!data || !mesh || tile.empty()) {
        dtFree(data);
        error = "out of memory for the nav mesh";
        return nullptr;
    }
    std::copy(tile.begin(), tile.end(), data);
    if (dtStatusFailed(mesh->init(data, int(tile.size()), DT_TILE_FREE_DATA))) {
        dtFree(data);
        error = "Detour could not load the nav mesh";
        return nullptr;
    }
    return mesh;
}

std::vector<unsigned char> BakeNavMeshData(const std::vector<float>& verts,
                                           const std::vector<int>& tris, const BuildSettings& s,
                                           std::string& error, int tileCells) {
    if (tris.size() / 3 == 0) {
        error = "no static geometry to walk on";
        return {};
    }
    rcConfig cfg;
    if (!configureGrid(verts, s, cfg, error)) return {};
    if (tileCells <= 0) {
        if (long(cfg.width) * long(cfg.height) <= kOneTileCells) {
            std::vector<unsigned char> tile = BakeNavMeshTile(verts, tris, s, error);
            // A surface with more vertices than one tile can number is baked again as tiles.
            if (!tile.empty() || error != kTooManyVertices) return tile;
            error.clear();
        }
        tileCells = kTileCells;
    }
    return bakeTiles(verts, tris, s, cfg, tileCells, error);
}

NavMeshPtr NavMeshFromData(const std::vector<unsigned char>& data, std::string& error) {
    if (data.size() >= sizeof(SetHeader) &&
        std::equal(std::begin(kSetMagic), std::end(kSetMagic), data.begin()))
        return meshFromSet(data, error);
    return NavMeshFromTile(data, error);
}

NavMeshPtr BuildNavMesh(const std::vector<float>& verts, const std::vector<int>& tris,
                        const BuildSettings& s, std::string& error) {
    std::vector<unsigned char> data = BakeNavMeshData(verts, tris, s, error);
    return data.empty() ? nullptr : NavMeshFromData(data, error);
}

}  // namespace pf::navigation
