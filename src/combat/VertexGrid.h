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

    /// Every vertex that may lie within `radius` of `center` (a superset of those that do), in
    /// ascending index order, written into `out`.
    void Near(platform::Vec3 center, float radius, std::vector<std::uint32_t>& out) const;

private:
    std::uint32_t CellIndex(int x, int y, int z) const;
    int Coordinate(float value, float origin, int count) const;
    std::uint32_t CellOf(platform::Vec3 p) const;

    platform::Vec3 origin_;
    float cellSize_ = 1;
    float inverseCell_ = 1;
    int nx_ = 1, ny_ = 1, nz_ = 1;
    std::vector<std::vector<std::uint32_t>> cells_;
    std::vector<std::uint32_t> cellOf_;  ///< per vertex
};

}  // namespace crumple::combat
