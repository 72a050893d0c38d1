#include "ArenaBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "MeshBuilder.h"
#include "TexturePainter.h"

namespace crumple::modelgen {

namespace {

constexpr float GroundTile = 18.0f;   ///< metres covered by one copy of the dirt texture
constexpr float GroundMargin = 9.0f;  ///< dirt beyond the walls, under the floodlights (m)
constexpr float PanelLength = 2.0f;   ///< one red or white stripe on a wall (m)
constexpr float TyreRadius = 0.36f;   ///< (m)
constexpr float TyreHeight = 0.26f;   ///< (m)
constexpr int TyresPerStack = 5;
constexpr float CornerRound = 6.5f;   ///< radius the tyre stacks round each corner to (m)
constexpr float PoleHeight = 15.0f;   ///< (m)
constexpr float ConcreteTile = 2.0f;  ///< metres covered by one copy of the concrete texture
constexpr float TyreGap = 0.04f;      ///< between neighbouring stacks of a tyre wall (m)
constexpr float BannerLength = 8.0f, BannerHeight = 1.0f;  ///< (m)

const Color ConcreteLight{0.74f, 0.73f, 0.7f, 1}, ConcreteDark{0.7f, 0.69f, 0.66f, 1},
    StripeRed{0.86f, 0.1f, 0.08f, 1}, StripeWhite{0.95f, 0.95f, 0.93f, 1},
    Rubber{0.08f, 0.08f, 0.085f, 1}, PaintedTyre{0.92f, 0.92f, 0.9f, 1};

struct Materials {
    int dirt, concrete, steel, chevrons, rubber, lamp, paint, banners;
};

// Repeatable noise from 0 to 1 inclusive: mixes index and salt in unsigned arithmetic, where
// overflow simply wraps, and scales the low 16 bits. A different salt gives the same index an
// unrelated value, as for a tyre's x and z offsets.
float Hash(int i, int salt) {
    auto h =
        static_cast<std::uint32_t>(i) * 2654435761u ^ static_cast<std::uint32_t>(salt) * 40503u;
    h = (h ^ (h >> 15)) * 2246822519u;
    h ^= h >> 13;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

// Positions are box centres, so the surface lies half the height above: a floor 1 m thick centred
// at -0.5 has its top at 0.
float FloorTop(const ArenaLayout& layout) {
    const ArenaLayout::Block& floor = layout.Find("Floor");
    return floor.position.y + floor.size.y * 0.5f;
}

// Takes the mesh over, smooths and names it before moving it into the model, and returns the new
// node's index among the root's children.
int AddNode(DraftModel& model, const std::string& name, Vec3 at, Quat turn, DraftMesh mesh) {
    SmoothNormals(mesh);
    mesh.name = name;
    model.root.children.push_back({name, at, turn, model.AddMesh(std::move(mesh)), {}});
    return static_cast<int>(model.root.children.size()) - 1;
}

/// The dirt: one grid over the floor and a margin beyond the walls. Its vertex colours lay
/// broad lighter and darker patches over the tiling texture, so the repeat does not show from
/// high up.
DraftMesh Ground(const ArenaLayout::Block& floor, const Materials& m) {
    DraftMesh mesh;
    MeshBuilder b(mesh);
    float hx = floor.size.x * 0.5f + GroundMargin, hz = floor.size.z * 0.5f + GroundMargin;
    float top = floor.position.y + floor.size.y * 0.5f;
    constexpr int Cells = 24;
    for (int j = 0; j <= Cells; ++j) {
        for (int i = 0; i <= Cells; ++i) {
            Vec3 p{-hx + 2 * hx * i / Cells, top, -hz + 2 * hz * j / Cells};
            // The lightest patch leaves room for the warm shift below 1, the top of a colour.
            float patch = 0.84f + 0.14f * Hash(j * (Cells + 1) + i, 3);
            float warmth = 0.03f * (Hash(j * (Cells + 1) + i, 4) - 0.5f);
            b.Vertex(p, Vec3::Up(), {patch + warmth, patch, patch - warmth, 1},
                     {p.x / GroundTile, p.z / GroundTile});
        }
    }
    for (int j = 0; j < Cells; ++j) {
        for (int i = 0; i < Cells; ++i) {
            auto at = [&](int di, int dj) {
                return static_cast<std::uint32_t>((j + dj) * (Cells + 1) + i + di);
            };
            b.Triangle(m.dirt, at(0, 0), at(0, 1), at(1, 1));
            b.Triangle(m.dirt, at(0, 0), at(1, 1), at(1, 0));
        }
    }
    return mesh;
}

/// A barrier in its own space: concrete panels along its longest side under a band of red and
/// white stripes, together exactly the collider's box.
DraftMesh StripedWall(Vec3 size, float band, const Materials& m) {
    DraftMesh mesh;
    MeshBuilder b(mesh);
    bool alongX = size.x >= size.z;
    float length = alongX ? size.x : size.z;
    int panels = std::max(1, static_cast<int>(std::lround(length / PanelLength)));
    float step = length / panels;
    Vec3 axis = alongX ? Vec3::Right() : Vec3::Forward();
    Vec3 across = alongX ? Vec3{0, 0, size.z} : Vec3{size.x, 0, 0};
    for (int i = 0; i < panels; ++i) {
        Vec3 centre = axis * (-length * 0.5f + step * (i + 0.5f));
        Vec3 span = axis * step + across;
        Color concrete = i % 2 == 0 ? ConcreteLight : ConcreteDark;
        b.Box(m.concrete, centre + Vec3{0, -band * 0.5f, 0}, span + Vec3{0, size.y - band, 0},
              concrete, {}, ConcreteTile);
        b.Box(m.concrete, centre + Vec3{0, (size.y - band) * 0.5f, 0}, span + Vec3{0, band, 0},
              i % 2 == 0 ? StripeRed : StripeWhite, {}, ConcreteTile);
    }
    return mesh;
}

/// A plain concrete obstacle with a darker, dirtier foot.
DraftMesh ConcreteBlock(Vec3 size, const Materials& m) {
    DraftMesh mesh;
    MeshBuilder b(mesh);
    float foot = std::min(0.4f, size.y * 0.2f);
    b.Box(m.concrete, {0, foot * 0.5f, 0}, {size.x, size.y - foot, size.z}, ConcreteLight, {},
          ConcreteTile);
    b.Box(m.concrete, {0, (foot - size.y) * 0.5f, 0}, {size.x, foot, size.z},
          {0.5f, 0.46f, 0.41f, 1}, {}, ConcreteTile);
    return mesh;
}

/// A steel ramp: the collider's box with chevrons on its top pointing up the slope.
DraftMesh Ramp(const ArenaLayout::Block& block, const Materials& m) {
    DraftMesh mesh;
    MeshBuilder b(mesh);
    Vec3 h = block.size * 0.5f;
    b.Box(m.steel, Vec3::Zero(), block.size, Color::White());
    // The local horizontal axis that climbs most in the world is the one cars drive up.
    float riseX = (block.rotation * Vec3::Right()).y, riseZ = (block.rotation * Vec3::Forward()).y;
    bool slopeAlongX = std::fabs(riseX) > std::fabs(riseZ);
    float up = (slopeAlongX ? riseX : riseZ) > 0 ? 1.0f : -1.0f;
    Vec3 uphill = slopeAlongX ? Vec3::Right() * up : Vec3::Forward() * up;
    Vec3 side = Cross(Vec3::Up(), uphill);
    float alongHalf = slopeAlongX ? h.x : h.z, acrossHalf = slopeAlongX ? h.z : h.x;
    // Lifts the chevrons 1 cm off the box's top face; two faces in the same plane would flicker
    // against each other.
    float top = h.y + 0.01f;
    // Whole repeats of about 7 m across and 2.5 m along, at least one each, so no chevron is cut
    // off at an edge. A top 14 m wide and 5 m long gets 2 by 2.
    float columns = std::max(1.0f, std::round(acrossHalf * 2 / 7.0f));
    float rows = std::max(1.0f, std::round(alongHalf * 2 / 2.5f));
    Vec3 centre{0, top, 0};
    // Maps s and a from -1 to 1 onto the top face: s across the slope, a from its low end to its
    // high end.
    auto corner = [&](float s, float a) {
        return centre + side * (s * acrossHalf) + uphill * (a * alongHalf);
    };
    // v falls toward the top of the slope, where the chevrons' tips point.
    std::uint32_t i0 = b.Vertex(corner(-1, -1), Vec3::Up(), Color::White(), {0, rows});
    std::uint32_t i1 = b.Vertex(corner(1, -1), Vec3::Up(), Color::White(), {columns, rows});
    std::uint32_t i2 = b.Vertex(corner(1, 1), Vec3::Up(), Color::White(), {columns, 0});
    std::uint32_t i3 = b.Vertex(corner(-1, 1), Vec3::Up(), Color::White(), {0, 0});
    // Finds the winding from the corners themselves, since the up normals given to the vertices do
    // not decide which way the triangles face.
    bool upward =
        Dot(Cross(corner(1, -1) - corner(-1, -1), corner(-1, 1) - corner(-1, -1)), Vec3::Up()) > 0;
    if (upward) {
        b.Triangle(m.chevrons, i0, i1, i2);
        b.Triangle(m.chevrons, i0, i2, i3);
    } else {
        b.Triangle(m.chevrons, i0, i2, i1);
        b.Triangle(m.chevrons, i0, i3, i2);
    }
    return mesh;
}

/// `tyres` tyres on top of each other, each off the one below by up to `wobble` (m).
void TyreStack(MeshBuilder& b, Vec3 base, int stack, const Materials& m, int tyres = TyresPerStack,
               float wobble = 0.08f) {
    for (int t = 0; t < tyres; ++t) {
        float y0 = base.y + t * TyreHeight, y1 = y0 + TyreHeight;
        // Stacked by hand: each tyre a little off the one below.
        Vec3 at = base + Vec3{(Hash(stack * 8 + t, 1) - 0.5f) * wobble, 0,
                              (Hash(stack * 8 + t, 2) - 0.5f) * wobble};
        bool painted = (stack + t) % 4 == 0;
        float ro = TyreRadius, ri = TyreRadius * 0.55f;
        b.Revolve(m.rubber, Frame::AlongY({at.x, 0, at.z}),
                  {{ri, y0 + 0.02f},
                   {ro - 0.05f, y0},
                   {ro, y0 + 0.06f},
                   {ro, y1 - 0.06f},
                   {ro - 0.05f, y1},
                   {ri, y1 - 0.02f}},
                  12, painted ? PaintedTyre : Rubber);
    }
}

/// The tyre stacks filling one inside corner of the outer walls (`sx`, `sz`: which side, -1 or
/// 1), so the corner reads round. `stack` numbers the stacks on from corner to corner. A mesh
/// per corner: a camera sees one or two corners, and the others are left out of its frame.
DraftMesh CornerTyres(const ArenaLayout& layout, const Materials& m, float sx, float sz,
                      int& stack) {
    DraftMesh mesh;
    MeshBuilder b(mesh);
    float innerX = layout.Find("WallEast").position.x - layout.Find("WallEast").size.x * 0.5f;
    float innerZ = layout.Find("WallNorth").position.z - layout.Find("WallNorth").size.z * 0.5f;
    float ground = FloorTop(layout);
    const float spacing = TyreRadius * 2 + 0.04f;
    Vec3 arcCentre{sx * (innerX - CornerRound), 0, sz * (innerZ - CornerRound)};
    for (float dx = TyreRadius + 0.05f; dx < CornerRound; dx += spacing) {
        for (float dz = TyreRadius + 0.05f; dz < CornerRound; dz += spacing) {
            Vec3 at{sx * (innerX - dx), ground, sz * (innerZ - dz)};
            Vec3 out = at - arcCentre;
            if (std::sqrt(out.x * out.x + out.z * out.z) < CornerRound - TyreRadius)
                continue;
            TyreStack(b, at, stack++, m);
        }
    }
    return mesh;
}

/// Poles just outside the walls, at the corners and halfway along each side, their lamp heads
/// tilted down toward the middle of the arena.
DraftMesh Floodlights(const ArenaLayout& layout, const Materials& m) {
    DraftMesh mesh;
    MeshBuilder b(mesh);
    // 2 m beyond the outer faces of the walls. As with the tyres, the east and north walls stand
    // for their opposites.
    float outX = layout.Find("WallEast").position.x + layout.Find("WallEast").size.x * 0.5f + 2.0f;
    float outZ =
        layout.Find("WallNorth").position.z + layout.Find("WallNorth").size.z * 0.5f + 2.0f;
    const Vec3 spots[] = {{outX, 0, outZ},   {0, 0, outZ},  {-outX, 0, outZ}, {-outX, 0, 0},
                          {-outX, 0, -outZ}, {0, 0, -outZ}, {outX, 0, -outZ}, {outX, 0, 0}};
    for (Vec3 spot : spots) {
        Vec3 foot = spot + Vec3{0, FloorTop(layout), 0};
        // Here the frame sits at the foot, so the heights count from the ground. The last point
        // has radius 0 and closes the top.
        b.Revolve(m.steel, Frame::AlongY(foot),
                  {{0.32f, 0}, {0.32f, 0.4f}, {0.2f, 0.45f}, {0.13f, PoleHeight}, {0, PoleHeight}},
                  10, Color::White());
        Vec3 toCentre = Normalized(Vec3{-spot.x, 0, -spot.z});
        // The right-hand turn applies first, so the head is tipped 30 degrees about its own side
        // axis and then faced to the middle. In the other order the tilt would be about the
        // arena's x axis, and heads facing along x would roll instead of looking down.
        Quat aim = Quat::LookRotation(toCentre) * Quat::AngleAxis(30, Vec3::Right());
        Vec3 head = foot + Vec3{0, PoleHeight + 0.4f, 0} + toCentre * 0.3f;
        b.Box(m.steel, head, {4.0f, 2.0f, 0.4f}, {0.7f, 0.7f, 0.72f, 1}, aim);
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < 3; ++col) {
                // Three columns 1.25 m apart and two rows 0.9 m apart, centred on the head. The
                // head's front is at 0.2 and a lamp reaches from 0.19 to 0.25, so it is sunk in
                // slightly and stands out by 5 cm.
                Vec3 local{(col - 1) * 1.25f, (row - 0.5f) * 0.9f, 0.22f};
                b.Box(m.lamp, head + aim * local, {1.1f, 0.75f, 0.06f}, Color::White(), aim);
            }
        }
    }
    return mesh;
}

/// A tyre wall in its own space: rows of stacks filling the collider's box exactly, painted
/// tyres scattered through it.
DraftMesh TyreWall(Vec3 size, const Materials& m) {
    DraftMesh mesh;
    MeshBuilder b(mesh);
    const float pitch = 2 * TyreRadius + TyreGap;
    int along = std::max(1, static_cast<int>(std::lround((size.x + TyreGap) / pitch)));
    int across = std::max(1, static_cast<int>(std::lround((size.z + TyreGap) / pitch)));
    int high = std::max(1, static_cast<int>(std::lround(size.y / TyreHeight)));
    for (int j = 0; j < across; ++j) {
        for (int i = 0; i < along; ++i) {
            Vec3 base{(i - (along - 1) * 0.5f) * pitch, -size.y * 0.5f,
                      (j - (across - 1) * 0.5f) * pitch};
            TyreStack(b, base, 100 + j * along + i, m, high, 0);
        }
    }
    return mesh;
}

/// A shipping container in its own space: a ribbed steel box in `paint`, doors at one end, the
/// whole exactly the collider's box.
DraftMesh Container(Vec3 size, Color paint, const Materials& m) {
    DraftMesh mesh;
    MeshBuilder b(mesh);
    const float rib = 0.04f, rail = 0.12f;
    Vec3 body{size.x - 2 * rail, size.y - 2 * rail, size.z - 2 * rib};
    b.Box(m.paint, Vec3::Zero(), body, paint);
    Color frame{paint.r * 0.7f, paint.g * 0.7f, paint.b * 0.7f, 1};
    // Corrugations along both long sides.
    int ribs = static_cast<int>(body.x / 0.3f);
    for (int i = 0; i < ribs; ++i) {
        float x = -body.x * 0.5f + (i + 0.5f) * body.x / ribs;
        for (float side : {-1.0f, 1.0f})
            b.Box(m.paint, {x, 0, side * (size.z * 0.5f - rib)}, {0.12f, body.y, 2 * rib}, paint);
    }
    // The frame: rails along the top and bottom edges and posts at the corners.
    for (float y : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f})
            b.Box(m.paint, {0, y * (size.y - rail) * 0.5f, z * (size.z - rail) * 0.5f},
                  {size.x, rail, rail}, frame);
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f})
            b.Box(m.paint, {x * (size.x - rail) * 0.5f, 0, z * (size.z - rail) * 0.5f},
                  {rail, size.y, rail}, frame);
    // Door bars on the far end.
    for (float z : {-0.55f, -0.2f, 0.2f, 0.55f})
        b.Box(m.steel, {size.x * 0.5f - rail * 0.5f, 0, z * size.z * 0.5f},
              {rail * 0.9f, size.y - 2 * rail, 0.05f}, Color::White());
    return mesh;
}

/// Grandstands behind the north and south walls: concrete tiers rising away from the yard,
/// rows of coloured seats, and a roof on posts that throws its shade over the top rows.
DraftMesh Stands(const ArenaLayout& layout, const Materials& m) {
    DraftMesh mesh;
    MeshBuilder b(mesh);
    const auto& north = layout.Find("WallNorth");
    float behind = north.position.z + north.size.z * 0.5f + 1.0f;
    float ground = FloorTop(layout);
    constexpr int Tiers = 7;
    constexpr float Depth = 1.6f, Rise = 0.8f, Length = 96.0f, Seat = 2.4f;
    const Color seats[] = {{0.86f, 0.12f, 0.1f, 1},
                           {0.98f, 0.78f, 0.1f, 1},
                           {0.14f, 0.36f, 0.8f, 1},
                           {0.95f, 0.95f, 0.93f, 1}};
    for (float side : {1.0f, -1.0f}) {
        for (int k = 0; k < Tiers; ++k) {
            float top = ground + 2.5f + k * Rise;
            float z = side * (behind + Depth * (k + 0.5f));
            b.Box(m.concrete, {0, (ground + top) * 0.5f, z}, {Length, top - ground, Depth},
                  ConcreteDark, {}, ConcreteTile);
            int count = static_cast<int>(Length / Seat);
            for (int i = 0; i < count; ++i) {
                float x = -Length * 0.5f + (i + 0.5f) * Seat;
                int pick = static_cast<int>(Hash(i + k * 97 + (side > 0 ? 0 : 5000), 21) * 4);
                b.Box(m.paint, {x, top + 0.25f, z - side * 0.2f}, {Seat - 0.1f, 0.5f, 0.7f},
                      seats[std::min(pick, 3)]);
            }
        }
        float back = side * (behind + Depth * Tiers);
        float roof = ground + 2.5f + Tiers * Rise + 4.0f;
        b.Box(m.steel, {0, roof, back - side * Depth * 2.5f}, {Length + 2, 0.3f, Depth * 5.5f},
              {0.85f, 0.86f, 0.9f, 1});
        for (int i = 0; i <= 8; ++i) {
            float x = -Length * 0.5f + i * Length / 8;
            b.Box(m.steel, {x, (ground + roof) * 0.5f, back}, {0.35f, roof - ground, 0.35f},
                  Color::White());
        }
    }
    return mesh;
}

/// A steel mesh fence behind the east and west walls, rising above them.
DraftMesh Fences(const ArenaLayout& layout, const Materials& m) {
    DraftMesh mesh;
    MeshBuilder b(mesh);
    const auto& east = layout.Find("WallEast");
    float x = east.position.x + east.size.x * 0.5f + 0.8f;
    float length = layout.Find("WallNorth").size.x - 4;
    float ground = FloorTop(layout), height = 7.0f;
    for (float side : {1.0f, -1.0f}) {
        for (float z = -length * 0.5f; z <= length * 0.5f + 0.01f; z += 4.0f)
            b.Box(m.steel, {side * x, ground + height * 0.5f, z}, {0.14f, height, 0.14f},
                  Color::White());
        for (int row = 0; row < 12; ++row) {
            float y = ground + 4.2f + row * (height - 4.2f) / 11;
            b.Box(m.steel, {side * x, y, 0}, {0.04f, 0.04f, length}, {0.75f, 0.76f, 0.8f, 1});
        }
    }
    return mesh;
}

/// Advertising boards on the inner faces of the outer walls, under the stripes, each one of
/// the four boards of the banner image.
DraftMesh WallBanners(const ArenaLayout& layout, const Materials& m) {
    DraftMesh mesh;
    MeshBuilder b(mesh);
    float ground = FloorTop(layout);
    int board = 0;
    for (const char* name : {"WallNorth", "WallEast", "WallSouth", "WallWest"}) {
        const auto& wall = layout.Find(name);
        bool alongX = wall.size.x >= wall.size.z;
        Vec3 inward = alongX ? Vec3{0, 0, wall.position.z > 0 ? -1.0f : 1.0f}
                             : Vec3{wall.position.x > 0 ? -1.0f : 1.0f, 0, 0};
        float thickness = alongX ? wall.size.z : wall.size.x;
        Vec3 face = wall.position + inward * (thickness * 0.5f + 0.03f);
        Vec3 along = alongX ? Vec3::Right() : Vec3::Forward();
        for (float s = -52; s <= 52.01f; s += 13) {
            Vec3 centre{alongX ? s : face.x, ground + 1.9f, alongX ? face.z : s};
            Vec3 half = along * (BannerLength * 0.5f);
            Vec3 lo{0, -BannerHeight * 0.5f, 0}, hi{0, BannerHeight * 0.5f, 0};
            Vec3 a = centre - half + lo, c = centre + half + hi;
            Vec3 bb = centre + half + lo, d = centre - half + hi;
            // Its front must face the yard: turn the corners round when it would face the wall.
            if (Dot(Cross(bb - a, d - a), inward) < 0) {
                std::swap(a, bb);
                std::swap(c, d);
            }
            b.Quad(m.banners, a, bb, c, d, Color::White());
            float v0 = (board % 4) / 4.0f, v1 = v0 + 0.25f;
            std::size_t n = mesh.uvs.size();
            mesh.uvs[n - 4] = {0, v1};
            mesh.uvs[n - 3] = {1, v1};
            mesh.uvs[n - 2] = {1, v0};
            mesh.uvs[n - 1] = {0, v0};
            ++board;
        }
    }
    return mesh;
}

}  // namespace

DraftModel BuildArena(const ArenaLayout& layout) {
    DraftModel model;
    model.root.name = "Arena";
    Materials m{};
    m.dirt = model.AddMaterial(DraftMaterial::Textured("Dirt", "DirtTracks.png"));
    m.concrete = model.AddMaterial(DraftMaterial::Textured("Concrete", "Concrete.png"));
    m.steel = model.AddMaterial(DraftMaterial::Solid("Steel", {0.5f, 0.53f, 0.57f, 1}));
    m.chevrons = model.AddMaterial(DraftMaterial::Textured("Chevrons", "Chevrons.png"));
    m.rubber = model.AddMaterial(DraftMaterial::Solid("Rubber", Color::White()));
    m.lamp = model.AddMaterial(
        DraftMaterial::Glowing("Lamp", {1.0f, 0.96f, 0.82f, 1}, {1.0f, 0.93f, 0.7f, 1}));
    m.paint = model.AddMaterial(DraftMaterial::Solid("Paint", Color::White()));
    m.banners = model.AddMaterial(DraftMaterial::Textured("Banners", "Banners.png"));
    model.textures.push_back(DirtWithTyreTracks(512));
    model.textures.push_back(Chevrons(128));
    model.textures.push_back(Concrete(256));
    model.textures.push_back(Banners(1024));

    AddNode(model, "Ground", Vec3::Zero(), Quat::Identity(), Ground(layout.Find("Floor"), m));
    for (const auto* wall : layout.Starting("Wall")) {
        float band = wall->size.y > 3 ? 0.6f : 0.45f;
        AddNode(model, wall->name, wall->position, wall->rotation,
                StripedWall(wall->size, band, m));
    }
    for (const char* prefix : {"Block", "Pillar"}) {
        for (const auto* block : layout.Starting(prefix))
            AddNode(model, block->name, block->position, block->rotation,
                    ConcreteBlock(block->size, m));
    }
    for (const auto* ramp : layout.Starting("Ramp"))
        AddNode(model, ramp->name, ramp->position, ramp->rotation, Ramp(*ramp, m));
    for (const auto* wall : layout.Starting("TyreWall"))
        AddNode(model, wall->name, wall->position, wall->rotation, TyreWall(wall->size, m));
    const Color containerPaint[] = {
        {0.66f, 0.2f, 0.12f, 1}, {0.14f, 0.34f, 0.58f, 1}, {0.2f, 0.5f, 0.28f, 1}};
    int painted = 0;
    for (const auto* box : layout.Starting("Container"))
        AddNode(model, box->name, box->position, box->rotation,
                Container(box->size, containerPaint[painted++ % 3], m));
    int stack = 0;
    for (float sx : {-1.0f, 1.0f}) {
        for (float sz : {-1.0f, 1.0f}) {
            std::string name =
                std::string("TyreStacks") + (sz > 0 ? "N" : "S") + (sx > 0 ? "E" : "W");
            AddNode(model, name, Vec3::Zero(), Quat::Identity(),
                    CornerTyres(layout, m, sx, sz, stack));
        }
    }
    AddNode(model, "Floodlights", Vec3::Zero(), Quat::Identity(), Floodlights(layout, m));
    AddNode(model, "Stands", Vec3::Zero(), Quat::Identity(), Stands(layout, m));
    AddNode(model, "Fences", Vec3::Zero(), Quat::Identity(), Fences(layout, m));
    AddNode(model, "Banners", Vec3::Zero(), Quat::Identity(), WallBanners(layout, m));
    return model;
}

}  // namespace crumple::modelgen
