/*
 * Builds the car's skin by placing cross-sections at stations along z, from the rear (-z) to the
 * front (+z), and joining neighbouring ones with quads. The constructor fixes the stations, then
 * the grid of points, then a kind for each cell (paint, trim or one of the windows), each step
 * reading the results of the one before. BuildBody turns the cells into triangles, adds end caps,
 * lights and arch liners, and stores the skin's normals. BuildGlass lifts the window cells along
 * those normals, so it must be called after BuildBody.
 */
#include "CarHull.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "MeshBuilder.h"

namespace crumple::modelgen {

namespace {

// Segments per role of the half cross-section, bottom centre to top centre. The sides (doors)
// get the most, the roof the fewest.
constexpr int BottomSegments = 5, CornerSegments = 3, SideSegments = 22, ShoulderSegments = 10,
              TopSegments = 9;
// Neighbouring parts share their joint point, so 49 segments need 50 points, not one extra per
// part.
constexpr int HalfPoints =
    BottomSegments + CornerSegments + SideSegments + ShoulderSegments + TopSegments + 1;
constexpr float PanelSpacing = 0.045f;  ///< station spacing along bonnet and boot (m)
constexpr float CabinSpacing = 0.075f;  ///< station spacing under the roof (m)
constexpr float PlanCorner = 0.25f;     ///< rounding of the corners seen from above (m)
// Radius of the rounded edge between underside and side (m).
constexpr float LowerRound = 0.07f;
// Upper limit for the rounding at the roof edge; MakeSection shrinks it where the cabin is low
// (m).
constexpr float RoofRound = 0.08f;
// Measured from the clearance height, not from the ground (m).
constexpr float BumperHeight = 0.28f;
// How far from either end the side still counts as bumper (m).
constexpr float BumperDepth = 0.13f;
constexpr float GlassLift = 0.012f;  ///< panes sit this far outside the hull (m)
constexpr float ArchGap = 0.07f;     ///< between the tyre and the wheel arch (m)
/// How far inboard of the wheel centre the arch liner stands: past the tyre's inner face and
/// the sweep of a steered front tyre (m).
constexpr float LinerInset = 0.34f;

float Clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}

/// `segments` + 1 points along a polyline, evenly spaced by length.
std::vector<Vec2> SamplePolyline(const std::vector<Vec2>& line, int segments) {
    // Running length at each point, so that a sample can be found by distance. The line needs at
    // least two points. For (0,0), (3,0), (3,1) the lengths are 0, 3, 4, and four segments sample
    // at 0, 1, 2, 3 and 4. The ends are always hit, but an inner bend is kept only where a sample
    // happens to land on it.
    std::vector<float> lengths{0};
    for (std::size_t i = 1; i < line.size(); ++i) {
        float dx = line[i].x - line[i - 1].x, dy = line[i].y - line[i - 1].y;
        lengths.push_back(lengths.back() + std::sqrt(dx * dx + dy * dy));
    }
    std::vector<Vec2> out;
    std::size_t k = 1;
    for (int s = 0; s <= segments; ++s) {
        float target = lengths.back() * static_cast<float>(s) / static_cast<float>(segments);
        // Targets only grow, so k never has to go back; the bound keeps it on the last segment
        // when rounding pushes the target past the end.
        while (k + 1 < line.size() && lengths[k] < target)
            ++k;
        // The lower limit avoids a division by zero when two points coincide.
        float span = std::max(lengths[k] - lengths[k - 1], 1e-6f);
        float t = Clamp01((target - lengths[k - 1]) / span);
        out.push_back({line[k - 1].x + (line[k].x - line[k - 1].x) * t,
                       line[k - 1].y + (line[k].y - line[k - 1].y) * t});
    }
    return out;
}

// Joins a part to the outline, dropping its first point because it repeats the last one already
// there. Each part must therefore start where the previous one ended, or the point count no longer
// matches HalfPoints.
void Append(std::vector<Vec2>& half, const std::vector<Vec2>& part) {
    half.insert(half.end(), half.empty() ? part.begin() : part.begin() + 1, part.end());
}

}  // namespace

CarHull::CarHull(const CarStyle& style, const CarLayout& layout, HullMaterials materials)
    : style_(style), layout_(layout), materials_(materials) {
    // Both values must be set before the calls below, since every section is measured from them.
    ground_ = layout.GroundY();
    halfLength_ = style.length * 0.5f;
    MakeStations();
    MakeGrid();
    ClassifyCells();
}

// Half the car's width at z, seen from above: the plain width, cut by a quarter circle near the
// ends and widened around the rear wheels.
float CarHull::HalfWidth(float z) const {
    float w = style_.width * 0.5f;
    float fromEnd = halfLength_ - std::fabs(z);
    if (fromEnd < PlanCorner) {
        // At the very end d is 0.25 and the full 0.25 m is lost; 0.1 m further in, d is 0.15, the
        // root is 0.2 and only 0.05 m is lost. The max keeps the root's argument from going
        // negative through rounding.
        float d = PlanCorner - fromEnd;
        w -= PlanCorner - std::sqrt(std::max(PlanCorner * PlanCorner - d * d, 0.0f));
    }
    if (style_.rearFlare > 0) {
        for (const auto& wheel : layout_.wheels) {
            if (wheel.mount.z > 0)
                continue;
            // The flare is a raised cosine: full at the wheel's centre, half at 0.475 m and zero
            // at 0.95 m, so it fades into the side without a crease.
            float dz = std::fabs(z - wheel.mount.z) / 0.95f;
            if (dz < 1)
                w += style_.rearFlare * 0.5f * (1 + std::cos(dz * std::numbers::pi_v<float>));
        }
    }
    return w;
}

// Height of the underside at z. Within reach of a wheel it rises to a circle around the parked
// wheel centre, and the max means an arch can raise the underside but not lower it. Only z is
// compared, so the arch runs across the full width.
float CarHull::Bottom(float z) const {
    float bottom = ground_ + style_.clearance;
    for (const auto& wheel : layout_.wheels) {
        Vec3 c = layout_.RestingCenter(wheel);
        float r = wheel.radius + ArchGap;
        float dz = z - c.z;
        if (std::fabs(dz) < r)
            bottom = std::max(bottom, c.y + std::sqrt(r * r - dz * dz));
    }
    return bottom;
}

// The share runs from 0 at the rear to 1 at the front. The rearmost 3 percent keeps an ordinary
// section, which closes the bed at the back; a bedFront of 0 means no bed.
bool CarHull::InBed(float z) const {
    float share = (z + halfLength_) / style_.length;
    return style_.bedFront > 0 && share > 0.03f && share < style_.bedFront;
}

// Outlines the right half of the car at z, from bottom centre to top centre. Every branch yields
// HalfPoints points with the same number per role, because the grid joins point j of one station
// to point j of the next.
CarHull::Section CarHull::MakeSection(float z) const {
    float share = Clamp01((z + halfLength_) / style_.length);
    Section s;
    s.top = ground_ + style_.Top(share);
    // The belt stays at least 0.07 m under the top, and the bottom at least 0.12 m under the belt.
    // After the 0.07 m rounding this leaves the side strip 0.05 m or more, even over a high arch.
    s.belt = std::min(ground_ + style_.belt, s.top - 0.07f);
    s.bottom = std::min(Bottom(z), s.belt - LowerRound - 0.05f);
    float w = HalfWidth(z);
    float cabin = s.top - s.belt;
    // Narrows the top as the cabin grows. With w 0.9 and roofWidth 0.7 the half-width is 0.85 at
    // no cabin height, 0.74 at 0.175 m and 0.63 from 0.35 m up, so bonnet and roof blend without a
    // step.
    float roofHalf = w - 0.05f + (w * style_.roofWidth - (w - 0.05f)) * Clamp01(cabin / 0.35f);
    const float crown = 0.03f * Clamp01(cabin / 0.3f) + 0.01f;

    Append(s.half, SamplePolyline({{0, s.bottom}, {w - LowerRound, s.bottom}}, BottomSegments));
    std::vector<Vec2> corner;
    for (int i = 0; i <= CornerSegments; ++i) {
        // The angle runs from -90 degrees, where the underside ends, to 0, where the side begins,
        // so both joints meet exactly.
        float a = -std::numbers::pi_v<float> * 0.5f * (1 - static_cast<float>(i) / CornerSegments);
        corner.push_back({w - LowerRound + LowerRound * std::cos(a),
                          s.bottom + LowerRound + LowerRound * std::sin(a)});
    }
    Append(s.half, corner);
    Append(s.half, SamplePolyline({{w, s.bottom + LowerRound}, {w, s.belt}}, SideSegments));
    if (InBed(z)) {
        // An open bed: the side wall's top, its inner face, then the floor.
        float wall = 0.07f, floor = ground_ + style_.bedFloor;
        // The side strip above has already used the lower belt. From here on belt equals top, so
        // this section reports no cabin height.
        s.belt = s.top;
        Append(s.half, SamplePolyline({{w, s.belt}, {w - wall, s.top}, {w - wall, floor}},
                                      ShoulderSegments));
        Append(s.half, SamplePolyline({{w - wall, floor}, {0, floor}}, TopSegments));
        return s;
    }
    // Half the cabin height at most, so the rounding never starts below the belt: a 0.07 m cabin
    // gets 0.035 m.
    float round = std::min(RoofRound, cabin * 0.5f);
    Append(s.half, SamplePolyline({{w, s.belt},
                                   {roofHalf, s.top - round},
                                   {roofHalf - round * 0.3f, s.top - round * 0.2f},
                                   {roofHalf - round, s.top}},
                                  ShoulderSegments));
    std::vector<Vec2> top;
    for (int i = 0; i <= TopSegments; ++i) {
        float t = static_cast<float>(i) / TopSegments;
        float x = (roofHalf - round) * (1 - t);
        // The rise is 0 at the roof edge and reaches the full crown at the centre line, where the
        // curve is level and meets its mirror image without a ridge. The centre thus lies above
        // s.top.
        top.push_back({x, s.top + crown * (1 - (1 - t) * (1 - t))});
    }
    Append(s.half, top);
    return s;
}

// Measures roof and cabin in 1 cm steps, then spreads the stations along the car.
void CarHull::MakeStations() {
    float height = ground_ + style_.Height();
    // The ranges start inside out, so the first match sets both ends. Without a match they stay
    // that way, and the tests for being under the roof or within the side glass then fail
    // everywhere.
    roofRear_ = halfLength_, roofFront_ = -halfLength_;
    cabinRear_ = halfLength_, cabinFront_ = -halfLength_;
    for (float z = -halfLength_; z < halfLength_; z += 0.01f) {
        Section s = MakeSection(z);
        if (s.top > height - 0.02f) {
            roofRear_ = std::min(roofRear_, z);
            roofFront_ = std::max(roofFront_, z);
        }
        if (s.top - s.belt > 0.25f && !InBed(z)) {
            cabinRear_ = std::min(cabinRear_, z);
            cabinFront_ = std::max(cabinFront_, z);
        }
    }
    // Stopping 0.02 m short keeps the station added at the exact front end from forming a sliver
    // with the one before it.
    for (float z = -halfLength_; z < halfLength_ - 0.02f;) {
        stations_.push_back(z);
        bool underRoof = z > roofRear_ + 0.05f && z < roofFront_ - 0.05f;
        z += underRoof ? CabinSpacing : PanelSpacing;
    }
    stations_.push_back(halfLength_);
}

// The bottom and top centre points belong to both halves, so 50 points per half give a loop of 98,
// not 100.
int CarHull::LoopSize() const {
    return 2 * (HalfPoints - 1);
}

// Position of a point, or of the cell that starts at it, in the flat arrays. j wraps in both
// directions, so -1 becomes 97 and 98 becomes 0; station does not wrap and has to be checked by
// the caller.
std::size_t CarHull::Index(int station, int j) const {
    int loop = LoopSize();
    return static_cast<std::size_t>(station * loop + ((j % loop) + loop) % loop);
}

CarHull::Role CarHull::RoleOf(int j) const {
    int loop = LoopSize();
    j = ((j % loop) + loop) % loop;
    // Segment j lies between points j and j + 1. The left half mirrors the right: 97 maps to 0,
    // next to the bottom centre, and 49 maps to 48, next to the top centre.
    int segment = j < HalfPoints - 1 ? j : loop - 1 - j;
    if (segment < BottomSegments)
        return Role::Bottom;
    if (segment < BottomSegments + CornerSegments)
        return Role::Corner;
    if (segment < BottomSegments + CornerSegments + SideSegments)
        return Role::Side;
    if (segment < HalfPoints - 1 - TopSegments)
        return Role::Shoulder;
    return Role::Top;
}

void CarHull::MakeGrid() {
    int loop = LoopSize();
    for (float z : stations_) {
        Section s = MakeSection(z);
        for (int j = 0; j < loop; ++j) {
            bool right = j < HalfPoints;
            // j from 0 to 49 climbs the right side; 50 to 97 reads points 48 down to 1 with x
            // negated, so neither centre point is stored twice.
            Vec2 p = s.half[static_cast<std::size_t>(right ? j : loop - j)];
            grid_.push_back({right ? p.x : -p.x, p.y, z});
        }
        sections_.push_back(std::move(s));
    }
}

// Decides what a cell shows from its midpoint and the section at its rear edge. The tests are
// ordered: underside and sides return first, then the bed, so the window rules see only shoulder
// and top cells of a closed body.
CarHull::Cell CarHull::ClassifyCell(int station, int j) const {
    Vec3 a = GridPoint(station, j), c = GridPoint(station + 1, j + 1);
    Vec3 mid = (a + c) * 0.5f;
    const Section& s = sections_[static_cast<std::size_t>(station)];
    Role role = RoleOf(j);
    if (role == Role::Bottom || role == Role::Corner)
        return Cell::Trim;
    float endDistance = halfLength_ - std::fabs(mid.z);
    if (role == Role::Side) {
        if (mid.y < s.bottom + LowerRound + 0.06f)
            return Cell::Trim;  // sill
        if (endDistance < BumperDepth && mid.y < ground_ + style_.clearance + BumperHeight)
            return Cell::Trim;
        // An underside raised more than 0.02 m means a wheel arch, where the dark band above the
        // rounded edge grows from 0.06 to 0.1 m.
        if (s.bottom > ground_ + style_.clearance + 0.02f && mid.y < s.bottom + LowerRound + 0.1f)
            return Cell::Trim;  // arch liner
        return Cell::Paint;
    }
    if (InBed(mid.z))
        return role == Role::Top ? Cell::Trim : Cell::Paint;
    float cabin = s.top - s.belt;
    bool right = mid.x > 0;
    if (role == Role::Shoulder) {
        float share = (mid.z + halfLength_) / style_.length;
        // The margins keep painted metal between the glass and the belt, the roof edge and both
        // ends of the cabin.
        bool glassArea = cabin > 0.25f && mid.y > s.belt + 0.05f && mid.y < s.top - 0.06f &&
                         share > style_.sideGlassFrom && mid.z > cabinRear_ + 0.08f &&
                         mid.z < cabinFront_ - 0.08f;
        if (!glassArea)
            return Cell::Paint;
        // With four doors the pillar stands 0.05 m behind the roof's middle: a roof from -1.2 to
        // 0.4 puts it at -0.45, and cells between -0.5 and -0.4 stay painted. At -100 it lies
        // behind the whole car, so each side pane counts as a front one.
        float pillar = style_.fourDoors ? (roofRear_ + roofFront_) * 0.5f - 0.05f : -100.0f;
        if (std::fabs(mid.z - pillar) < 0.05f)
            return Cell::Paint;
        bool front = mid.z > pillar;
        if (right)
            return front ? Cell::FrontRight : Cell::RearRight;
        return front ? Cell::FrontLeft : Cell::RearLeft;
    }
    // The top: windscreen ahead of the roof, rear window behind it.
    if (cabin < 0.12f)
        return Cell::Paint;
    // The point where the shoulder ends and the top begins; the outer 0.06 m inside it stays
    // painted as window pillars.
    Vec2 edge = s.half[static_cast<std::size_t>(HalfPoints - 1 - TopSegments)];
    if (std::fabs(mid.x) > edge.x - 0.06f)
        return Cell::Paint;
    if (mid.z > roofFront_ + 0.03f)
        return Cell::Windscreen;
    if (mid.z < roofRear_ - 0.03f)
        return Cell::Rear;
    return Cell::Paint;
}

void CarHull::ClassifyCells() {
    int loop = LoopSize();
    int rows = static_cast<int>(stations_.size()) - 1;
    cells_.assign(static_cast<std::size_t>(rows * loop), Cell::Paint);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < loop; ++j)
            cells_[Index(i, j)] = ClassifyCell(i, j);
    }
    // A dark frame one cell wide around each window.
    std::vector<Cell> framed = cells_;
    // The frame comes out of the painted cells next to a window, so the panes keep their size.
    // Cells that touch a window only at a corner stay painted.
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < loop; ++j) {
            if (IsWindow(cells_[Index(i, j)]) || cells_[Index(i, j)] == Cell::Trim)
                continue;
            for (auto [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                int ni = i + di;
                // Rows end at the bumpers and need the range check, while Index wraps j + dj
                // around the loop.
                if (ni >= 0 && ni < rows && IsWindow(cells_[Index(ni, j + dj)]))
                    framed[Index(i, j)] = Cell::Trim;
            }
        }
    }
    cells_ = std::move(framed);
}

// Builds the complete body mesh and, on the way, fills normals_ for BuildGlass.
DraftMesh CarHull::BuildBody() {
    DraftMesh mesh;
    mesh.name = style_.name + "Hull";
    // Sub-mesh order is the material order the game relies on: paint first.
    for (int m : {materials_.paint, materials_.trim, materials_.headlight, materials_.taillight})
        mesh.PrimitiveFor(m);
    MeshBuilder b(mesh);
    int loop = LoopSize();
    // The grid goes in first and in order, so a vertex number equals its grid index and Index can
    // be used directly for the triangles below.
    for (std::size_t i = 0; i < grid_.size(); ++i) {
        const Section& s = sections_[i / static_cast<std::size_t>(loop)];
        // A little darker low down, as if shaded by the ground.
        float shade = 0.72f + 0.28f * Clamp01((grid_[i].y - s.bottom) / (s.belt - s.bottom));
        // The upward normal only fills the slot until SmoothNormals computes the real one.
        b.Vertex(grid_[i], Vec3::Up(), {shade, shade, shade, 1}, {grid_[i].z, grid_[i].y});
    }
    int rows = static_cast<int>(stations_.size()) - 1;
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < loop; ++j) {
            auto a = static_cast<std::uint32_t>(Index(i, j));
            auto bb = static_cast<std::uint32_t>(Index(i + 1, j));
            auto c = static_cast<std::uint32_t>(Index(i + 1, j + 1));
            auto d = static_cast<std::uint32_t>(Index(i, j + 1));
            // Window cells are drawn dark: the glass over them shows the car's inside.
            int material = cells_[Index(i, j)] == Cell::Paint ? materials_.paint : materials_.trim;
            // Going along the loop first and then forward makes both triangles face outwards.
            b.Triangle(material, a, d, bb);
            b.Triangle(material, d, c, bb);
        }
    }
    // Smoothing comes before the caps, lights and liners, so their flat normals stay as given and
    // the copy in normals_ matches grid_ index by index.
    SmoothNormals(mesh);
    normals_ = mesh.normals;
    AddCap(mesh, 0, -1);
    AddCap(mesh, static_cast<int>(stations_.size()) - 1, 1);
    AddLights(mesh);
    AddArchLiners(mesh);
    return mesh;
}

// Closes one end of the skin with four rings shrinking towards a centre point. The outer ring
// repeats the skin's edge with vertices of its own, so the flat normal gives a sharp edge there.
void CarHull::AddCap(DraftMesh& mesh, int station, float facing) const {
    MeshBuilder b(mesh);
    const Section& s = sections_[static_cast<std::size_t>(station)];
    int loop = LoopSize();
    Vec3 centre{0, (s.bottom + s.top) * 0.5f, stations_[static_cast<std::size_t>(station)]};
    constexpr int Rings = 4;
    Vec3 n{0, 0, facing};
    std::uint32_t first = mesh.VertexCount();
    for (int r = 0; r < Rings; ++r) {
        // The rings keep 1, 0.75, 0.5 and 0.25 of the distance from the centre; the hub takes the
        // place of a ring at 0.
        float keep = 1 - static_cast<float>(r) / Rings;
        for (int j = 0; j < loop; ++j) {
            Vec3 p = centre + (GridPoint(station, j) - centre) * keep;
            b.Vertex(p, n, Color::White(), {p.x, p.y});
        }
    }
    std::uint32_t hub = b.Vertex(centre, n, Color::White(), {0, centre.y});
    float bumperTop = ground_ + style_.clearance + BumperHeight;
    auto material = [&](Vec3 p) {
        // The grille is dark trim on the front cap only: the middle half of the width, up to 0.16
        // m above the bumper.
        bool grille =
            facing > 0 && std::fabs(p.x) < HalfWidth(centre.z) * 0.5f && p.y < bumperTop + 0.16f;
        return p.y < bumperTop || grille ? materials_.trim : materials_.paint;
    };
    auto at = [&](int r, int j) {
        return first + static_cast<std::uint32_t>(r * loop + ((j % loop) + loop) % loop);
    };
    for (int r = 0; r < Rings; ++r) {
        for (int j = 0; j < loop; ++j) {
            std::uint32_t a = at(r, j), d = at(r, j + 1);
            // The innermost ring joins the hub at both inner corners, so its second triangle would
            // have no area and is skipped below.
            std::uint32_t inner = r + 1 < Rings ? at(r + 1, j) : hub;
            std::uint32_t innerNext = r + 1 < Rings ? at(r + 1, j + 1) : hub;
            Vec3 mid = (mesh.positions[a] + mesh.positions[innerNext]) * 0.5f;
            int m = material(mid);
            // The loop runs counter-clockwise seen from the front (+z).
            if (facing > 0) {
                b.Triangle(m, a, d, inner);
                if (innerNext != hub)
                    b.Triangle(m, d, innerNext, inner);
            } else {
                b.Triangle(m, a, inner, d);
                if (innerNext != hub)
                    b.Triangle(m, d, inner, innerNext);
            }
        }
    }
}

void CarHull::AddLights(DraftMesh& mesh) const {
    MeshBuilder b(mesh);
    for (float facing : {1.0f, -1.0f}) {
        float z = facing * halfLength_;
        const Section& s = sections_[facing > 0 ? sections_.size() - 1 : 0];
        // HalfWidth is already reduced by the rounded corner at the ends, so the inset counts from
        // the cap's edge, not from the car's full width.
        float x = HalfWidth(z) - 0.24f;
        bool head = facing > 0;
        Vec3 size = head ? Vec3{0.32f, 0.12f, 0.05f} : Vec3{0.24f, 0.15f, 0.05f};
        // Normally 0.15 m under the top edge, but on a low nose or tail at least 0.1 m above the
        // bumper.
        float y = std::max(s.top - 0.15f, ground_ + style_.clearance + BumperHeight + 0.1f);
        Color bright = head ? Color{1, 1, 0.9f, 1} : Color{1, 0.9f, 0.9f, 1};
        for (float side : {-1.0f, 1.0f}) {
            b.Box(head ? materials_.headlight : materials_.taillight,
                  {side * x, y, z + facing * 0.005f}, size, bright);
        }
    }
}

void CarHull::AddArchLiners(DraftMesh& mesh) const {
    // The hull's underside follows the arch across the whole car, so without a wall behind the
    // tyre the sky shows through the gap between tyre and arch. Each liner is a dark panel
    // from the sill line up into the hull, seen from both sides.
    MeshBuilder b(mesh);
    constexpr int Steps = 14;
    const Color shadow{0.5f, 0.5f, 0.5f, 1};
    for (const auto& wheel : layout_.wheels) {
        Vec3 c = layout_.RestingCenter(wheel);
        float r = wheel.radius + ArchGap;
        float side = wheel.mount.x < 0 ? -1.0f : 1.0f;
        // Steps from the wheel towards the middle of the car: a mount at x -0.8 puts the panel at
        // -0.46, one at 0.8 at 0.46.
        float x = wheel.mount.x - side * LinerInset;
        float bottom = std::min(ground_ + style_.clearance, c.y);
        // The two faces get separate vertices because their normals point in opposite directions.
        for (float facing : {side, -side}) {
            Vec3 n{facing, 0, 0};
            std::uint32_t first = mesh.VertexCount();
            for (int i = 0; i <= Steps; ++i) {
                float dz = r * (2.0f * static_cast<float>(i) / Steps - 1);
                // The same circle as in Bottom, raised by 0.04 m so the panel's edge ends inside
                // the hull and leaves no slit. The max guards the root at the two ends, where
                // rounding could make it negative.
                float top = c.y + std::sqrt(std::max(r * r - dz * dz, 0.0f)) + 0.04f;
                b.Vertex({x, bottom, c.z + dz}, n, shadow, {c.z + dz, bottom});
                b.Vertex({x, std::max(top, bottom + 0.04f), c.z + dz}, n, shadow, {c.z + dz, top});
            }
            for (std::uint32_t i = 0; i < Steps; ++i) {
                // Vertices alternate between bottom and top, so even offsets are low, odd ones
                // high, and the next column starts two further on.
                std::uint32_t lo = first + 2 * i, hi = lo + 1, nextLo = lo + 2, nextHi = lo + 3;
                // z runs forward along the panel: facing +x winds one way, -x the other.
                if (facing > 0) {
                    b.Triangle(materials_.trim, lo, nextLo, hi);
                    b.Triangle(materials_.trim, hi, nextLo, nextHi);
                } else {
                    b.Triangle(materials_.trim, lo, hi, nextLo);
                    b.Triangle(materials_.trim, hi, nextHi, nextLo);
                }
            }
        }
    }
}

// Makes one mesh per window from the cells of its kind. It reads normals_, which is filled by
// BuildBody.
std::vector<GlassPane> CarHull::BuildGlass(int glassMaterial) const {
    const std::pair<Cell, const char*> panes[] = {
        {Cell::Windscreen, "Windscreen"}, {Cell::Rear, "Rear"},
        {Cell::FrontLeft, "FrontLeft"},   {Cell::FrontRight, "FrontRight"},
        {Cell::RearLeft, "RearLeft"},     {Cell::RearRight, "RearRight"}};
    std::vector<GlassPane> out;
    int loop = LoopSize();
    int rows = static_cast<int>(stations_.size()) - 1;
    for (auto [kind, name] : panes) {
        GlassPane pane;
        pane.name = name;
        pane.mesh.name = style_.name + name;
        MeshBuilder b(pane.mesh);
        // Maps a grid index to the pane's own vertex, so neighbouring cells share corners instead
        // of repeating them.
        std::map<std::size_t, std::uint32_t> made;
        auto vertex = [&](int i, int j) {
            std::size_t key = Index(i, j);
            auto it = made.find(key);
            if (it != made.end())
                return it->second;
            // The lift keeps the pane clear of the dark body cells drawn beneath it, which would
            // otherwise lie in the same surface.
            Vec3 p = grid_[key] + normals_[key] * GlassLift;
            std::uint32_t index = b.Vertex(p, normals_[key], Color::White(), {p.z, p.y});
            made[key] = index;
            return index;
        };
        for (int i = 0; i < rows; ++i) {
            for (int j = 0; j < loop; ++j) {
                if (cells_[Index(i, j)] != kind)
                    continue;
                std::uint32_t a = vertex(i, j), bb = vertex(i + 1, j), c = vertex(i + 1, j + 1),
                              d = vertex(i, j + 1);
                b.Triangle(glassMaterial, a, d, bb);
                b.Triangle(glassMaterial, d, c, bb);
            }
        }
        // A kind without cells gives no pane, as with the rear side windows of a two-door car;
        // this also keeps the average below from dividing by zero.
        if (pane.mesh.positions.empty())
            continue;
        Vec3 sum = Vec3::Zero();
        for (Vec3 p : pane.mesh.positions)
            sum += p;
        // The origin is the average of the pane's vertices. Subtracting it centres the mesh on its
        // own node, and placing that node at the origin puts the glass back where it was.
        pane.origin = sum / static_cast<float>(pane.mesh.positions.size());
        for (Vec3& p : pane.mesh.positions)
            p -= pane.origin;
        out.push_back(std::move(pane));
    }
    return out;
}

}  // namespace crumple::modelgen
