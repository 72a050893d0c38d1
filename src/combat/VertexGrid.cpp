#include "combat/VertexGrid.h"

#include <algorithm>
#include <cmath>

namespace crumple::combat {

namespace {

/// Cells per axis along the longest side of the box: small enough that a dent's query touches
/// few vertices it then rejects, large enough that the grid stays a few thousand cells.
constexpr float CellsAlongLongestSide = 40;
constexpr int MaxCellsPerAxis = 256;

}  // namespace

void VertexGrid::Build(const std::vector<platform::Vec3>& vertices, const platform::Bounds& area) {
    platform::Vec3 size = area.Size();
    float longest = std::max({size.x, size.y, size.z, 1e-3f});
    cellSize_ = longest / CellsAlongLongestSide;
    inverseCell_ = 1.0f / cellSize_;
    origin_ = area.Min();
    auto count = [&](float extent) {
        return std::clamp(static_cast<int>(std::ceil(extent * inverseCell_)) + 1, 1,
                          MaxCellsPerAxis);
    };
    nx_ = count(size.x);
    ny_ = count(size.y);
    nz_ = count(size.z);
    cells_.assign(static_cast<std::size_t>(nx_) * ny_ * nz_, {});
    cellOf_.resize(vertices.size());
    for (std::uint32_t i = 0; i < vertices.size(); ++i) {
        std::uint32_t cell = CellOf(vertices[i]);
        cellOf_[i] = cell;
        cells_[cell].push_back(i);
    }
}

void VertexGrid::Clear() {
    cells_.clear();
    cellOf_.clear();
}

int VertexGrid::Coordinate(float value, float origin, int count) const {
    float cell = std::floor((value - origin) * inverseCell_);
    // Clamped as a float first: a vertex far outside (or not finite) must not overflow an int.
    if (!(cell >= 0))
        return 0;
    if (cell >= static_cast<float>(count - 1))
        return count - 1;
    return static_cast<int>(cell);
}

std::uint32_t VertexGrid::CellIndex(int x, int y, int z) const {
    return static_cast<std::uint32_t>((z * ny_ + y) * nx_ + x);
}

std::uint32_t VertexGrid::CellOf(platform::Vec3 p) const {
    return CellIndex(Coordinate(p.x, origin_.x, nx_), Coordinate(p.y, origin_.y, ny_),
                     Coordinate(p.z, origin_.z, nz_));
}

void VertexGrid::Move(std::uint32_t index, platform::Vec3 position) {
    std::uint32_t cell = CellOf(position);
    std::uint32_t& current = cellOf_[index];
    if (cell == current)
        return;
    std::vector<std::uint32_t>& old = cells_[current];
    auto it = std::find(old.begin(), old.end(), index);
    *it = old.back();
    old.pop_back();
    cells_[cell].push_back(index);
    current = cell;
}

void VertexGrid::Near(platform::Vec3 center, float radius, std::vector<std::uint32_t>& out) const {
    out.clear();
    if (cells_.empty())
        return;
    // A little wider than the radius, so that rounding in the caller's distance test can never
    // accept a vertex the box left out.
    float reach = radius * 1.001f + cellSize_ * 1e-3f;
    int x0 = Coordinate(center.x - reach, origin_.x, nx_);
    int x1 = Coordinate(center.x + reach, origin_.x, nx_);
    int y0 = Coordinate(center.y - reach, origin_.y, ny_);
    int y1 = Coordinate(center.y + reach, origin_.y, ny_);
    int z0 = Coordinate(center.z - reach, origin_.z, nz_);
    int z1 = Coordinate(center.z + reach, origin_.z, nz_);
    for (int z = z0; z <= z1; ++z) {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const auto& cell = cells_[CellIndex(x, y, z)];
                out.insert(out.end(), cell.begin(), cell.end());
            }
        }
    }
    // Ascending order keeps the random draws of a dent in the order of the full loop.
    std::sort(out.begin(), out.end());
}

}  // namespace crumple::combat
