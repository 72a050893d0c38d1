#include "combat/VertexGrid.h"

#include <algorithm>
#include <bit>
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
    firstInCell_.assign(static_cast<std::size_t>(nx_) * ny_ * nz_, None);
    next_.assign(vertices.size(), None);
    prev_.assign(vertices.size(), None);
    cellOf_.resize(vertices.size());
    marks_.assign((vertices.size() + 63) / 64, 0);
    for (std::uint32_t i = 0; i < vertices.size(); ++i) {
        std::uint32_t cell = CellOf(vertices[i]);
        cellOf_[i] = cell;
        Link(i, cell);
    }
}

void VertexGrid::Clear() {
    firstInCell_.clear();
    next_.clear();
    prev_.clear();
    cellOf_.clear();
    marks_.clear();
}

void VertexGrid::Move(std::uint32_t index, platform::Vec3 position) {
    std::uint32_t cell = CellOf(position);
    std::uint32_t& current = cellOf_[index];
    if (cell == current)
        return;
    Unlink(index, current);
    Link(index, cell);
    current = cell;
}

void VertexGrid::Link(std::uint32_t index, std::uint32_t cell) {
    std::uint32_t first = firstInCell_[cell];
    next_[index] = first;
    prev_[index] = None;
    if (first != None)
        prev_[first] = index;
    firstInCell_[cell] = index;
}

void VertexGrid::Unlink(std::uint32_t index, std::uint32_t cell) {
    std::uint32_t before = prev_[index], after = next_[index];
    if (before != None)
        next_[before] = after;
    else
        firstInCell_[cell] = after;
    if (after != None)
        prev_[after] = before;
}

void VertexGrid::Near(platform::Vec3 center, float radius,
                      const std::vector<platform::Vec3>& positions,
                      std::vector<std::uint32_t>& out) const {
    out.clear();
    const float radius2 = radius * radius;
    if (firstInCell_.empty())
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
    // Candidates are marked in a bit set over the vertex indices and read back in ascending
    // order (which keeps a dent's random draws in the order of the full loop): cheaper than
    // sorting them, as a dent's candidates span a narrow band of words.
    std::size_t lowWord = marks_.size(), highWord = 0;
    // Cells whose box lies beyond the reach are skipped: the corners of the query cube.
    const float reach2 = reach * reach;
    auto gap = [&](int i, float origin, float c) {
        float lo = origin + static_cast<float>(i) * cellSize_;
        return std::max({lo - c, c - (lo + cellSize_), 0.0f});
    };
    for (int z = z0; z <= z1; ++z) {
        float gz = z == 0 || z == nz_ - 1 ? 0 : gap(z, origin_.z, center.z);
        for (int y = y0; y <= y1; ++y) {
            float gy = y == 0 || y == ny_ - 1 ? 0 : gap(y, origin_.y, center.y);
            for (int x = x0; x <= x1; ++x) {
                float gx = x == 0 || x == nx_ - 1 ? 0 : gap(x, origin_.x, center.x);
                // Border cells also hold the vertices pushed outside the grid: never skipped.
                if (gx * gx + gy * gy + gz * gz > reach2)
                    continue;
                for (std::uint32_t index = firstInCell_[CellIndex(x, y, z)]; index != None;
                     index = next_[index]) {
                    // The caller's own test, written the same way, so it agrees bit for bit.
                    if ((positions[index] - center).SquaredLength() > radius2)
                        continue;
                    std::size_t word = index >> 6;
                    marks_[word] |= std::uint64_t{1} << (index & 63);
                    lowWord = std::min(lowWord, word);
                    highWord = std::max(highWord, word);
                }
            }
        }
    }
    for (std::size_t word = lowWord; word <= highWord && word < marks_.size(); ++word) {
        std::uint64_t bits = marks_[word];
        while (bits) {
            out.push_back(static_cast<std::uint32_t>((word << 6) + std::countr_zero(bits)));
            bits &= bits - 1;
        }
        marks_[word] = 0;
    }
}

}  // namespace crumple::combat
