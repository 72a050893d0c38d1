#include "platform/nav/NavMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/core/Fnv1a.h"
#include "platform/nav/NavMeshBuildSettings.h"
#include "platform/nav/detail/RecastBuild.h"

namespace crumple::platform {

namespace {

// An arena route crosses a few dozen polygons; these bounds leave ample room and keep the
// per-query buffers on the stack.
constexpr int MaxSearchNodes = 4096;
constexpr int MaxPathPolys = 512;
constexpr int MaxCorners = 128;

// Detour creates these objects with its own allocator, so they must go back through its free
// functions, not through delete.
struct MeshFree {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};

Vec3 ToVec(const float* p) {
    return {p[0], p[1], p[2]};
}
std::array<float, 3> ToArray(Vec3 v) {
    return {v.x, v.y, v.z};
}

}  // namespace

struct NavMesh::Detour {
    // Declared before the query, so that it is destroyed after the query that points to it.
    std::unique_ptr<dtNavMesh, MeshFree> mesh;
    std::unique_ptr<dtNavMeshQuery, MeshFree> query;
    dtQueryFilter filter;
    Vec3 boundsMin;
    Vec3 boundsMax;
    int polygonCount = 0;

    /// Nearest-polygon answers by the exact query, one per slot of a table indexed by the
    /// query's bits. Each driver asks about its own spot up to three times a step (is it on the
    /// mesh, the new destination, the route's start) and about its destination every step (a
    /// waypoint that stays put, or a rival's spot that rival just asked about); the mesh never
    /// changes once built, so a kept answer is exactly what Detour would say again. A slot
    /// holds one answer, the last query that landed in it.
    struct NearestAnswer {
        bool valid = false;
        std::array<float, 6> query{};  ///< centre, then half extents
        dtPolyRef ref = 0;
        Vec3 nearest;
    };
    static constexpr std::size_t AnswerSlots = 512;
    static std::size_t SlotOf(const std::array<float, 6>& asked) {
        std::array<std::uint32_t, 6> bits{};
        std::memcpy(bits.data(), asked.data(), sizeof(bits));
        Fnv1a mixed;
        for (std::uint32_t word : bits)
            mixed.Word(word);
        std::uint64_t hash = mixed.Value();
        return static_cast<std::size_t>(hash ^ (hash >> 32)) % AnswerSlots;
    }
    mutable std::vector<NearestAnswer> answers_ = std::vector<NearestAnswer>(AnswerSlots);

    /// The polygon nearest to `point` within the box, with the nearest point on it.
    dtPolyRef Nearest(Vec3 point, Vec3 halfExtents, Vec3& nearest) const {
        const std::array<float, 6> asked{point.x,       point.y,       point.z,
                                         halfExtents.x, halfExtents.y, halfExtents.z};
        NearestAnswer& slot = answers_[SlotOf(asked)];
        if (slot.valid && std::memcmp(slot.query.data(), asked.data(), sizeof(asked)) == 0) {
            if (slot.ref != 0)
                nearest = slot.nearest;
            return slot.ref;
        }
        std::array<float, 3> found{};
        dtPolyRef ref = 0;
        dtStatus status =
            query->findNearestPoly(asked.data(), asked.data() + 3, &filter, &ref, found.data());
        if (dtStatusFailed(status))
            ref = 0;
        slot = {true, asked, ref, ToVec(found.data())};
        if (ref != 0)
            nearest = slot.nearest;
        return ref;
    }

    /// A box around `point` large enough to hold the whole mesh.
    Vec3 ExtentsReachingAll(Vec3 point) const {
        // On each axis, the distance to the mesh's centre plus its half size, and 1 m to spare.
        // For a mesh from x = 0 to 100 and a point at x = 130 that is 80 + 50 + 1 = 131, a box
        // from -1 to 261.
        Vec3 center = (boundsMin + boundsMax) * 0.5f;
        Vec3 half = (boundsMax - boundsMin) * 0.5f;
        return {std::abs(point.x - center.x) + half.x + 1,
                std::abs(point.y - center.y) + half.y + 1,
                std::abs(point.z - center.z) + half.z + 1};
    }

    /// The corners into `corners` (emptied first; empty when Detour fails).
    void StraightPath(Vec3 start, Vec3 end, const dtPolyRef* polys, int polyCount,
                      std::vector<Vec3>& corners) const {
        auto from = ToArray(start);
        auto to = ToArray(end);
        std::array<float, MaxCorners * 3> points{};
        int count = 0;
        dtStatus status =
            query->findStraightPath(from.data(), to.data(), polys, polyCount, points.data(),
                                    nullptr, nullptr, &count, MaxCorners);
        corners.clear();
        if (dtStatusFailed(status))
            return;
        for (int i = 0; i < count; ++i)
            corners.push_back(ToVec(&points[static_cast<std::size_t>(i) * 3]));
    }
};

NavMesh::NavMesh(std::unique_ptr<Detour> detour) : detour_(std::move(detour)) {}

NavMesh::~NavMesh() = default;

std::unique_ptr<NavMesh> NavMesh::Build(const std::vector<Vec3>& triangles,
                                        const NavMeshBuildSettings& settings, std::string& error) {
    NavTileData tile = BuildNavTile(triangles, settings, error);
    if (!tile.bytes)
        return nullptr;
    return FromTile(std::move(tile), error);
}

std::unique_ptr<NavMesh> NavMesh::FromTile(NavTileData&& tile, std::string& error) {
    auto detour = std::make_unique<Detour>();
    detour->mesh.reset(dtAllocNavMesh());
    detour->query.reset(dtAllocNavMeshQuery());
    if (!detour->mesh || !detour->query) {
        error = "could not allocate the navigation mesh";
        return nullptr;
    }
    // On success the mesh owns the bytes and frees them with itself.
    if (dtStatusFailed(detour->mesh->init(tile.bytes.get(), tile.size, DT_TILE_FREE_DATA))) {
        error = "Detour rejected the tile data";
        return nullptr;
    }
    tile.bytes.release();
    if (dtStatusFailed(detour->query->init(detour->mesh.get(), MaxSearchNodes))) {
        error = "could not set up the mesh queries";
        return nullptr;
    }
    const dtMeshTile* built = static_cast<const dtNavMesh&>(*detour->mesh).getTile(0);
    detour->boundsMin = ToVec(built->header->bmin);
    detour->boundsMax = ToVec(built->header->bmax);
    detour->polygonCount = tile.polygonCount;
    return std::unique_ptr<NavMesh>(new NavMesh(std::move(detour)));
}

int NavMesh::PolygonCount() const {
    return detour_->polygonCount;
}

Vec3 NavMesh::BoundsMin() const {
    return detour_->boundsMin;
}

Vec3 NavMesh::BoundsMax() const {
    return detour_->boundsMax;
}

std::optional<Vec3> NavMesh::NearestPoint(Vec3 point, Vec3 halfExtents) const {
    Vec3 nearest;
    if (detour_->Nearest(point, halfExtents, nearest) == 0)
        return std::nullopt;
    return nearest;
}

std::optional<NavPath> NavMesh::FindPath(Vec3 from, Vec3 to, Vec3 halfExtents) const {
    NavPath path;
    if (!FindPath(from, to, halfExtents, path))
        return std::nullopt;
    return path;
}

bool NavMesh::FindPath(Vec3 from, Vec3 to, Vec3 halfExtents, NavPath& path) const {
    const Detour& d = *detour_;
    Vec3 start;
    dtPolyRef startRef = d.Nearest(from, halfExtents, start);
    if (startRef == 0)
        return false;
    Vec3 end;
    dtPolyRef endRef = d.Nearest(to, halfExtents, end);
    bool endOnMesh = endRef != 0;
    // With nothing near the destination, take the closest point of the whole mesh; endOnMesh stays
    // false, so the route cannot count as complete.
    if (!endOnMesh)
        endRef = d.Nearest(to, d.ExtentsReachingAll(to), end);

    std::array<dtPolyRef, MaxPathPolys> polys{};
    int polyCount = 0;
    auto startPos = ToArray(start);
    auto endPos = ToArray(end);
    dtStatus status = d.query->findPath(startRef, endRef, startPos.data(), endPos.data(), &d.filter,
                                        polys.data(), &polyCount, MaxPathPolys);
    // `path` is first written here, after the only return of false, so a failed start leaves the
    // caller's route intact.
    path.complete = false;
    path.corners.clear();
    // The start is on the mesh, so this still counts as a route: a single corner and not complete.
    // NavMeshAgent finds no next corner in it and stays put.
    if (dtStatusFailed(status) || polyCount == 0) {
        path.corners.push_back(start);
        return true;
    }
    dtPolyRef last = polys[static_cast<std::size_t>(polyCount - 1)];
    path.complete = endOnMesh && last == endRef && !dtStatusDetail(status, DT_PARTIAL_RESULT);
    // When cut off, Detour ends the corners on the last reachable polygon's nearest border.
    d.StraightPath(start, end, polys.data(), polyCount, path.corners);
    if (path.corners.empty())
        path.corners.push_back(start);
    return true;
}

}  // namespace crumple::platform
