/*
 * Turns a triangle soup into one Detour tile by way of Recast's voxel grid. The soup is indexed
 * and turned face up, the settings in metres become voxel counts, and the grid's extent is checked
 * before anything of its size is allocated. Triangles are then voxelized, filtered and eroded to
 * the open space, which is split into regions, traced into polygons and packed. Each stage owns
 * its Recast objects through RecastPtr, so an early return frees them, and a failure travels up as
 * an empty result.
 */
#include "platform/nav/detail/RecastBuild.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include "platform/nav/NavMeshBuildSettings.h"

namespace crumple::platform {

// dtCreateNavMeshData and ReadNavMeshFile both get the bytes from Detour's allocator, so they must
// go back to it and not to delete.
void NavTileData::Free::operator()(unsigned char* data) const {
    dtFree(data);
}

namespace {

// One tile addresses its cells with 16-bit vertex coordinates; far below that, memory and build
// time are what limit a solo mesh, so refuse grids that would take seconds.
constexpr int MaxGridCells = 4096;
constexpr int MaxVertsPerPoly = 6;
// A polygon whose flags are zero passes no Detour query filter, so each polygon needs at least one
// bit set.
constexpr unsigned short WalkableFlag = 1;

// One deleter for all the Recast types, each overload calling the free function that matches its
// allocator.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

/// The soup as Recast's indexed arrays.
struct Soup {
    std::vector<float> verts;
    std::vector<int> tris;
    // One area per triangle, not per vertex.
    std::vector<unsigned char> areas;
    int VertCount() const { return static_cast<int>(verts.size() / 3); }
    int TriCount() const { return static_cast<int>(tris.size() / 3); }
};

/// The up component of the normal Recast computes for a triangle.
float RecastNormalY(Vec3 a, Vec3 b, Vec3 c) {
    // For a = (0,0,0), b = (1,0,0), c = (0,0,1) this gives 0 * 0 - 1 * 1 = -1, a triangle facing
    // down. A vertical one gives 0.
    Vec3 e0 = b - a;
    Vec3 e1 = c - a;
    return e0.z * e1.x - e0.x * e1.z;
}

Soup MakeSoup(const std::vector<Vec3>& triangles) {
    Soup soup;
    // Leaves out an unfinished last triangle: of 8 vertices, 6 are used.
    std::size_t used = triangles.size() - triangles.size() % 3;
    soup.verts.reserve(used * 3);
    for (std::size_t i = 0; i < used; ++i) {
        soup.verts.insert(soup.verts.end(), {triangles[i].x, triangles[i].y, triangles[i].z});
        soup.tris.push_back(static_cast<int>(i));
    }
    // Recast judges slopes by the normal of its own winding; colliders wind the other way and
    // single-sided floors may face either way, so turn every triangle to face up.
    for (std::size_t t = 0; t < used; t += 3) {
        // Swapping two indices turns the winding and leaves the vertices in place.
        if (RecastNormalY(triangles[t], triangles[t + 1], triangles[t + 2]) < 0)
            std::swap(soup.tris[t + 1], soup.tris[t + 2]);
    }
    // rcMarkWalkableTriangles only marks the triangles gentle enough to walk on, so the rest must
    // start out as unwalkable.
    soup.areas.assign(used / 3, RC_NULL_AREA);
    return soup;
}

// Rounds up, for sizes that must not come out too small: 1 m in cells of 0.4 m is 2.5, so 3.
int Voxels(float metres, float cell) {
    return static_cast<int>(std::ceil(metres / cell));
}
// Rounds down, for limits that must not be exceeded: the same 2.5 gives 2.
int VoxelsDown(float metres, float cell) {
    return static_cast<int>(std::floor(metres / cell));
}
// Counts grid cells by area: 8 square metres in cells of 0.5 m is 8 / 0.25 = 32.
int CellArea(float squareMetres, float cell) {
    return static_cast<int>(std::ceil(squareMetres / (cell * cell)));
}

rcConfig MakeConfig(const NavMeshBuildSettings& s, const Soup& soup) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Recast needs a clearance of at least 3 voxels; an agent 1 m high with a cell height of 0.5 m
    // would give only 2.
    cfg.walkableHeight = std::max(3, Voxels(s.agentHeight, s.cellHeight));
    // Rounded down so that the voxel grid never allows a higher step than the agent can climb.
    cfg.walkableClimb = VoxelsDown(s.agentMaxClimb, s.cellHeight);
    // Recast's erosion takes a radius below 255 cells.
    cfg.walkableRadius = std::min(254, Voxels(s.agentRadius, s.cellSize));
    cfg.maxEdgeLen = VoxelsDown(s.edgeMaxLength, s.cellSize);
    // Recast wants this in cells but as a fraction, so it is not rounded: 0.65 m in cells of 0.5 m
    // is 1.3.
    cfg.maxSimplificationError = s.edgeMaxError / s.cellSize;
    cfg.minRegionArea = CellArea(s.minRegionArea, s.cellSize);
    cfg.mergeRegionArea = CellArea(s.mergeRegionArea, s.cellSize);
    cfg.maxVertsPerPoly = MaxVertsPerPoly;
    // Both detail values stay in world units, as rcBuildPolyMeshDetail takes them.
    cfg.detailSampleDist = s.detailSampleDistance;
    cfg.detailSampleMaxError = s.detailSampleMaxError;
    rcCalcBounds(soup.verts.data(), soup.VertCount(), cfg.bmin, cfg.bmax);
    // Pad the box so that floors exactly on its faces still rasterize whole.
    for (int axis = 0; axis < 3; ++axis) {
        // A floor from 0 to 10 with cells of 0.5 m gets a box from -0.5 to 10.5, which is 22
        // cells.
        cfg.bmin[axis] -= s.cellSize;
        cfg.bmax[axis] += s.cellSize;
    }
    return cfg;
}

/// Whether the soup's box fits a grid Recast can build, measured before any int conversion: a
/// floor kilometres wide, or a vertex that is not a number, would overflow the grid size.
bool GridFits(const rcConfig& cfg, std::string& error) {
    double across = (static_cast<double>(cfg.bmax[0]) - cfg.bmin[0]) / cfg.cs;
    double deep = (static_cast<double>(cfg.bmax[2]) - cfg.bmin[2]) / cfg.cs;
    // A comparison with NaN is false, so a NaN extent falls through to the error below.
    if (across <= MaxGridCells && deep <= MaxGridCells)
        return true;
    if (std::isfinite(across) && std::isfinite(deep)) {
        error = "the geometry spans " + std::to_string(std::llround(across)) + " x " +
                std::to_string(std::llround(deep)) + " cells, more than " +
                std::to_string(MaxGridCells) + " each way; raise the cell size";
    } else {
        error = "the geometry holds a coordinate that is not a finite number";
    }
    return false;
}

/// Voxelizes the soup and keeps only spans a vehicle can stand on.
RecastPtr<rcCompactHeightfield> BuildOpenSpace(rcContext& ctx, const rcConfig& cfg, Soup& soup,
                                               std::string& error) {
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
        error = "could not allocate the heightfield";
        return nullptr;
    }
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, soup.verts.data(), soup.VertCount(),
                            soup.tris.data(), soup.TriCount(), soup.areas.data());
    if (!rcRasterizeTriangles(&ctx, soup.verts.data(), soup.VertCount(), soup.tris.data(),
                              soup.areas.data(), soup.TriCount(), *solid, cfg.walkableClimb)) {
        error = "could not rasterize the triangles";
        return nullptr;
    }
    // The order matters: this filter can make spans walkable again, so it has to run before the
    // ledge filter, whose result it would otherwise undo.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    // The compact field holds its own data, so `solid` can be freed when this function returns.
    RecastPtr<rcCompactHeightfield> open(rcAllocCompactHeightfield());
    if (!open ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *open)) {
        error = "could not build the compact heightfield";
        return nullptr;
    }
    // Pulls the edges in by the agent's radius, so that later path queries can treat the agent as
    // a point. A radius of 0 needs no erosion, and Recast does not accept it.
    if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *open)) {
        error = "could not erode the walkable area";
        return nullptr;
    }
    return open;
}

/// Splits the open space into regions and traces them into convex polygons with heights.
bool BuildPolygons(rcContext& ctx, const rcConfig& cfg, rcCompactHeightfield& open,
                   rcPolyMesh& polys, rcPolyMeshDetail& detail, std::string& error) {
    // The regions grow from the distance field, so it has to be built first. The border of 0 suits
    // a single tile that has no neighbours to join.
    if (!rcBuildDistanceField(&ctx, open) ||
        !rcBuildRegions(&ctx, open, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "could not build the regions";
        return false;
    }
    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, open, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        error = "could not trace the contours";
        return false;
    }
    if (!rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, polys)) {
        error = "could not build the polygon mesh";
        return false;
    }
    // Samples heights from `open`, which must therefore outlive the contours and the polygon mesh
    // steps.
    if (!rcBuildPolyMeshDetail(&ctx, polys, open, cfg.detailSampleDist, cfg.detailSampleMaxError,
                               detail)) {
        error = "could not build the detail mesh";
        return false;
    }
    return true;
}

NavTileData PackTile(const rcConfig& cfg, const NavMeshBuildSettings& s, rcPolyMesh& polys,
                     const rcPolyMeshDetail& detail, std::string& error) {
    for (int i = 0; i < polys.npolys; ++i)
        polys.flags[i] = WalkableFlag;
    // Zeroed, so the tile has no off-mesh connections and sits at tile position 0, 0.
    dtNavMeshCreateParams params{};
    params.verts = polys.verts;
    params.vertCount = polys.nverts;
    params.polys = polys.polys;
    params.polyAreas = polys.areas;
    params.polyFlags = polys.flags;
    params.polyCount = polys.npolys;
    params.nvp = polys.nvp;
    params.detailMeshes = detail.meshes;
    params.detailVerts = detail.verts;
    params.detailVertsCount = detail.nverts;
    params.detailTris = detail.tris;
    params.detailTriCount = detail.ntris;
    // The agent's sizes go in as metres from the settings, not as the rounded voxel counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, polys.bmin);
    rcVcopy(params.bmax, polys.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The bounding volume tree lets Detour find the polygons near a point without testing each one
    // in the tile.
    params.buildBvTree = true;

    unsigned char* bytes = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &bytes, &size)) {
        error = "could not pack the polygons into a tile (too many vertices?)";
        return {};
    }
    NavTileData tile;
    // Takes ownership of the buffer Detour allocated; NavTileData's deleter gives it back.
    tile.bytes.reset(bytes);
    tile.size = size;
    tile.polygonCount = polys.npolys;
    return tile;
}

}  // namespace

NavTileData BuildNavTile(const std::vector<Vec3>& triangles, const NavMeshBuildSettings& settings,
                         std::string& error) {
    // Checked on the vertices themselves because a NaN can drop out of the minimum and maximum in
    // rcCalcBounds and so get past GridFits.
    if (!std::all_of(triangles.begin(), triangles.end(), [](Vec3 v) { return v.IsFinite(); })) {
        error = "the geometry holds a coordinate that is not a finite number";
        return {};
    }
    Soup soup = MakeSoup(triangles);
    // Must come before MakeConfig, since rcCalcBounds reads the first vertex without asking
    // whether there is one.
    if (soup.TriCount() == 0) {
        error = "no triangles to build on";
        return {};
    }
    rcConfig cfg = MakeConfig(settings, soup);
    if (!GridFits(cfg, error))
        return {};
    // Converts the extent to int, so it must follow GridFits.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // False turns off Recast's own log and timers; failures are told through `error` alone.
    rcContext ctx(false);
    RecastPtr<rcCompactHeightfield> open = BuildOpenSpace(ctx, cfg, soup, error);
    if (!open)
        return {};
    RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!polys || !detail || !BuildPolygons(ctx, cfg, *open, *polys, *detail, error))
        return {};
    // Detour would refuse an empty mesh as well, but PackTile would then blame the number of
    // vertices.
    if (polys->npolys == 0) {
        error = "no drivable surface";
        return {};
    }
    return PackTile(cfg, settings, *polys, *detail, error);
}

}  // namespace crumple::platform
