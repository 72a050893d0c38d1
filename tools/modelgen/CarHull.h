#pragma once

#include <string>
#include <vector>

#include "CarLayout.h"
#include "CarStyle.h"
#include "Draft.h"

namespace crumple::modelgen {

/// The material slots a hull is drawn with.
struct HullMaterials {
    int paint = 0;
    int trim = 1;
    int headlight = 2;
    int taillight = 3;
};

/// A window pane cut from the hull's surface, its vertices relative to `origin`.
struct GlassPane {
    std::string name;  ///< "Windscreen", "Rear", "FrontLeft", ...
    Vec3 origin;
    DraftMesh mesh;
};

/// Builds a car's hull as one smooth grid of cross-sections from the rear to the front bumper,
/// denser along the bonnet, doors and boot than over the roof. Each grid cell is painted,
/// trim (underside, sills, bumpers, arch liners, window frames and the dark area behind the
/// glass) or a light; the window cells also become the glass panes.
class CarHull {
public:
    CarHull(const CarStyle& style, const CarLayout& layout, HullMaterials materials);

    /// The hull mesh: its primitives are paint, trim, headlights and tail lights.
    DraftMesh BuildBody();
    /// The panes over the window cells, pushed out a little along the hull's normals.
    std::vector<GlassPane> BuildGlass(int glassMaterial) const;

private:
    enum class Role { Bottom, Corner, Side, Shoulder, Top };
    enum class Cell { Paint, Trim, Windscreen, Rear, FrontLeft, FrontRight, RearLeft, RearRight };
    struct Section {
        std::vector<Vec2> half;  ///< bottom centre to top centre, x ≥ 0
        float bottom, top, belt;
    };

    float HalfWidth(float z) const;
    float Bottom(float z) const;
    bool InBed(float z) const;
    Section MakeSection(float z) const;
    void MakeStations();
    void MakeGrid();
    void ClassifyCells();
    Cell ClassifyCell(int station, int j) const;
    void AddCap(DraftMesh& mesh, int station, float facing) const;
    void AddLights(DraftMesh& mesh) const;
    void AddArchLiners(DraftMesh& mesh) const;
    Vec3 GridPoint(int station, int j) const { return grid_[Index(station, j)]; }
    std::size_t Index(int station, int j) const;
    int LoopSize() const;
    Role RoleOf(int j) const;
    static bool IsWindow(Cell c) { return c != Cell::Paint && c != Cell::Trim; }

    const CarStyle& style_;
    const CarLayout& layout_;
    HullMaterials materials_;
    float ground_ = 0;
    float halfLength_ = 0;
    float roofRear_ = 0, roofFront_ = 0;  ///< z span of the flat roof
    float cabinRear_ = 0, cabinFront_ = 0;
    std::vector<float> stations_;
    std::vector<Section> sections_;
    std::vector<Vec3> grid_;
    std::vector<Vec3> normals_;
    std::vector<Cell> cells_;  ///< one per grid cell (station, j)
};

}  // namespace crumple::modelgen
