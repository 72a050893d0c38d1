#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Vec3.h"
#include "platform/render/Bounds.h"

namespace crumple::combat {

/// A uniform grid over a part's current vertex positions, so that a dent visits only the
/// vertices near it instead of the whole mesh. The grid spans the rest box; a vertex pushed
/// outside it is kept in the nearest border cell, so queries stay exact for any position.
class VertexGrid {
public:
    /// Indexes `vertices` over the box `area` (the rest bounds of the mesh).
    void Build(const std::vector<platform::Vec3>& vertices, const platform::Bounds& area);
    void Clear();
    bool Empty() const { return cellOf_.empty(); }

    /// Tells the grid that vertex `index` now lies at `position`.
    void Move(std::uint32_t index, platform::Vec3 position);

    /// Every vertex whose squared distance from `center` is at most `radius`², computed
    /// exactly as (q − center)·(q − center) on `positions` (the indexed vertices, which the
    /// grid has been told about), in ascending index order, written into `out`.
    void Near(platform::Vec3 center, float radius, const std::vector<platform::Vec3>& positions,
              std::vector<std::uint32_t>& out) const;

private:
    // Small and on the path of every moved vertex, so kept here to be inlined.
    std::uint32_t CellIndex(int x, int y, int z) const {
        return static_cast<std::uint32_t>((z * ny_ + y) * nx_ + x);
    }
    int Coordinate(float value, float origin, int count) const {
        float cell = (value - origin) * inverseCell_;
        // Clamped as a float first: a vertex far outside (or not finite) must not overflow an
        // int. What is left is not negative, where truncation is the floor.
        if (!(cell >= 0))
            return 0;
        if (cell >= static_cast<float>(count - 1))
            return count - 1;
        return static_cast<int>(cell);
    }
    std::uint32_t CellOf(platform::Vec3 p) const {
        return CellIndex(Coordinate(p.x, origin_.x, nx_), Coordinate(p.y, origin_.y, ny_),
                         Coordinate(p.z, origin_.z, nz_));
    }

    platform::Vec3 origin_;
    float cellSize_ = 1;
    float inverseCell_ = 1;
    int nx_ = 1, ny_ = 1, nz_ = 1;
    void Link(std::uint32_t index, std::uint32_t cell);
    void Unlink(std::uint32_t index, std::uint32_t cell);

    static constexpr std::uint32_t None = 0xffffffffu;

    // Each cell's vertices form a list threaded through the per-vertex arrays, so that moving
    // a vertex between cells never touches the heap.
    std::vector<std::uint32_t> firstInCell_;    ///< per cell, None when empty
    std::vector<std::uint32_t> next_, prev_;    ///< per vertex, None at a list's ends
    std::vector<std::uint32_t> cellOf_;         ///< per vertex
    mutable std::vector<std::uint64_t> marks_;  ///< scratch bit set of one query, left all 0
};

}  // namespace crumple::combat
