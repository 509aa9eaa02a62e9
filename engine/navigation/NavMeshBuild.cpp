#include "engine/navigation/NavMeshBuild.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

namespace pf::navigation {

namespace {

constexpr long kMaxCells = 2048L * 2048L;  // beyond this the cells grow rather than the memory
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
        !rcBuildRegions(&ctx, *r.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea) ||
        !rcBuildContours(&ctx, *r.compact, cfg.maxSimplificationError, cfg.maxEdgeLen,
                         *r.contours) ||
        !rcBuildPolyMesh(&ctx, *r.contours, cfg.maxVertsPerPoly, *r.polys) ||
        !rcBuildPolyMeshDetail(&ctx, *r.polys, *r.compact, cfg.detailSampleDist,
                               cfg.detailSampleMaxError, *r.detail)) {
        error = "Recast could not build the walkable surface";
        return false;
    }
    if (r.polys->npolys == 0) {
        error = "nothing is walkable for an agent of this size";
        return false;
    }
    if (r.polys->nverts >= 0xffff) {
        error = "the walkable surface has too many vertices for one tile";
        return false;
    }
    for (int i = 0; i < r.polys->npolys; ++i) r.polys->flags[i] = kWalkFlag;
    return true;
}

// The polygons packed as the one tile Detour loads.
std::vector<unsigned char> packTile(const rcConfig& cfg, const BuildSettings& s, const Scratch& r,
                                    std::string& error) {
    dtNavMeshCreateParams params{};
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

NavMeshPtr BuildNavMesh(const std::vector<float>& verts, const std::vector<int>& tris,
                        const BuildSettings& s, std::string& error) {
    std::vector<unsigned char> tile = BakeNavMeshTile(verts, tris, s, error);
    return tile.empty() ? nullptr : NavMeshFromTile(tile, error);
}

}  // namespace pf::navigation
