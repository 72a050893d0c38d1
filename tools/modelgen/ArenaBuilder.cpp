#include "ArenaBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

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
constexpr float CornerRound = 6.5f;  ///< radius the tyre stacks round each corner to (m)
constexpr float PoleHeight = 15.0f;  ///< (m)

const Color ConcreteLight{0.74f, 0.73f, 0.7f, 1}, ConcreteDark{0.7f, 0.69f, 0.66f, 1},
    StripeRed{0.86f, 0.1f, 0.08f, 1}, StripeWhite{0.95f, 0.95f, 0.93f, 1},
    Rubber{0.08f, 0.08f, 0.085f, 1}, PaintedTyre{0.92f, 0.92f, 0.9f, 1};

struct Materials {
    int dirt, concrete, steel, chevrons, rubber, lamp;
};

float Hash(int i, int salt) {
    auto h =
        static_cast<std::uint32_t>(i) * 2654435761u ^ static_cast<std::uint32_t>(salt) * 40503u;
    h = (h ^ (h >> 15)) * 2246822519u;
    h ^= h >> 13;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

float FloorTop(const ArenaLayout& layout) {
    const ArenaLayout::Block& floor = layout.Find("Floor");
    return floor.position.y + floor.size.y * 0.5f;
}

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
              concrete);
        b.Box(m.concrete, centre + Vec3{0, (size.y - band) * 0.5f, 0}, span + Vec3{0, band, 0},
              i % 2 == 0 ? StripeRed : StripeWhite);
    }
    return mesh;
}

/// A plain concrete obstacle with a darker, dirtier foot.
DraftMesh ConcreteBlock(Vec3 size, const Materials& m) {
    DraftMesh mesh;
    MeshBuilder b(mesh);
    float foot = std::min(0.4f, size.y * 0.2f);
    b.Box(m.concrete, {0, foot * 0.5f, 0}, {size.x, size.y - foot, size.z}, ConcreteLight, {},
          2.0f);
    b.Box(m.concrete, {0, (foot - size.y) * 0.5f, 0}, {size.x, foot, size.z},
          {0.5f, 0.46f, 0.41f, 1}, {}, 2.0f);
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
    float top = h.y + 0.01f;
    float columns = std::max(1.0f, std::round(acrossHalf * 2 / 7.0f));
    float rows = std::max(1.0f, std::round(alongHalf * 2 / 2.5f));
    Vec3 centre{0, top, 0};
    auto corner = [&](float s, float a) {
        return centre + side * (s * acrossHalf) + uphill * (a * alongHalf);
    };
    // v falls toward the top of the slope, where the chevrons' tips point.
    std::uint32_t i0 = b.Vertex(corner(-1, -1), Vec3::Up(), Color::White(), {0, rows});
    std::uint32_t i1 = b.Vertex(corner(1, -1), Vec3::Up(), Color::White(), {columns, rows});
    std::uint32_t i2 = b.Vertex(corner(1, 1), Vec3::Up(), Color::White(), {columns, 0});
    std::uint32_t i3 = b.Vertex(corner(-1, 1), Vec3::Up(), Color::White(), {0, 0});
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

void TyreStack(MeshBuilder& b, Vec3 base, int stack, const Materials& m) {
    for (int t = 0; t < TyresPerStack; ++t) {
        float y0 = base.y + t * TyreHeight, y1 = y0 + TyreHeight;
        // Stacked by hand: each tyre a little off the one below.
        Vec3 at = base + Vec3{(Hash(stack * 8 + t, 1) - 0.5f) * 0.08f, 0,
                              (Hash(stack * 8 + t, 2) - 0.5f) * 0.08f};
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

/// Tyre stacks filling the four inside corners of the outer walls, so the corner reads round.
DraftMesh CornerTyres(const ArenaLayout& layout, const Materials& m) {
    DraftMesh mesh;
    MeshBuilder b(mesh);
    float innerX = layout.Find("WallEast").position.x - layout.Find("WallEast").size.x * 0.5f;
    float innerZ = layout.Find("WallNorth").position.z - layout.Find("WallNorth").size.z * 0.5f;
    float ground = FloorTop(layout);
    const float spacing = TyreRadius * 2 + 0.04f;
    int stack = 0;
    for (float sx : {-1.0f, 1.0f}) {
        for (float sz : {-1.0f, 1.0f}) {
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
        }
    }
    return mesh;
}

/// Poles just outside the walls, at the corners and halfway along each side, their lamp heads
/// tilted down toward the middle of the arena.
DraftMesh Floodlights(const ArenaLayout& layout, const Materials& m) {
    DraftMesh mesh;
    MeshBuilder b(mesh);
    float outX = layout.Find("WallEast").position.x + layout.Find("WallEast").size.x * 0.5f + 2.0f;
    float outZ =
        layout.Find("WallNorth").position.z + layout.Find("WallNorth").size.z * 0.5f + 2.0f;
    const Vec3 spots[] = {{outX, 0, outZ},   {0, 0, outZ},  {-outX, 0, outZ}, {-outX, 0, 0},
                          {-outX, 0, -outZ}, {0, 0, -outZ}, {outX, 0, -outZ}, {outX, 0, 0}};
    for (Vec3 spot : spots) {
        Vec3 foot = spot + Vec3{0, FloorTop(layout), 0};
        b.Revolve(m.steel, Frame::AlongY(foot),
                  {{0.32f, 0}, {0.32f, 0.4f}, {0.2f, 0.45f}, {0.13f, PoleHeight}, {0, PoleHeight}},
                  10, Color::White());
        Vec3 toCentre = Normalized(Vec3{-spot.x, 0, -spot.z});
        Quat aim = Quat::LookRotation(toCentre) * Quat::AngleAxis(30, Vec3::Right());
        Vec3 head = foot + Vec3{0, PoleHeight + 0.4f, 0} + toCentre * 0.3f;
        b.Box(m.steel, head, {4.0f, 2.0f, 0.4f}, {0.7f, 0.7f, 0.72f, 1}, aim);
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < 3; ++col) {
                Vec3 local{(col - 1) * 1.25f, (row - 0.5f) * 0.9f, 0.22f};
                b.Box(m.lamp, head + aim * local, {1.1f, 0.75f, 0.06f}, Color::White(), aim);
            }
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
    m.concrete = model.AddMaterial(DraftMaterial::Solid("Concrete", Color::White()));
    m.steel = model.AddMaterial(DraftMaterial::Solid("Steel", {0.5f, 0.53f, 0.57f, 1}));
    m.chevrons = model.AddMaterial(DraftMaterial::Textured("Chevrons", "Chevrons.png"));
    m.rubber = model.AddMaterial(DraftMaterial::Solid("Rubber", Color::White()));
    m.lamp = model.AddMaterial(
        DraftMaterial::Glowing("Lamp", {1.0f, 0.96f, 0.82f, 1}, {1.0f, 0.93f, 0.7f, 1}));
    model.textures.push_back(DirtWithTyreTracks(512));
    model.textures.push_back(Chevrons(128));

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
    AddNode(model, "TyreStacks", Vec3::Zero(), Quat::Identity(), CornerTyres(layout, m));
    AddNode(model, "Floodlights", Vec3::Zero(), Quat::Identity(), Floodlights(layout, m));
    return model;
}

}  // namespace crumple::modelgen
