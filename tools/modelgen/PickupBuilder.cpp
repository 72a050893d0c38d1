#include "PickupBuilder.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "MeshBuilder.h"

namespace crumple::modelgen {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float TokenRadius = 0.65f;                 ///< (m)
constexpr float TokenThickness = 0.16f;              ///< (m)
constexpr float IconDepth = TokenThickness + 0.07f;  ///< stands 3.5 cm proud of each face (m)

const Color IconWhite{1, 1, 1, 1}, IconDark{0.1f, 0.1f, 0.12f, 1}, IconRed{1, 0.12f, 0.08f, 1},
    IconBlue{0.1f, 0.35f, 1, 1}, IconNavy{0.04f, 0.08f, 0.3f, 1};

std::vector<Vec2> Circle(Vec2 centre, float radius, int segments) {
    std::vector<Vec2> out;
    for (int i = 0; i < segments; ++i) {
        float a = 2 * Pi * static_cast<float>(i) / segments;
        out.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    return out;
}

/// A teardrop with its round end at `base` and its tip `length` away along `degrees` (0 is
/// straight up), `width` across its round end.
std::vector<Vec2> Tongue(Vec2 base, float width, float length, float degrees) {
    float a = degrees * Pi / 180;
    Vec2 up{-std::sin(a), std::cos(a)}, side{up.y, -up.x};
    float r = width * 0.5f;
    std::vector<Vec2> local;
    for (int i = 0; i <= 10; ++i) {
        float t = Pi * (1 + static_cast<float>(i) / 10);  // the round end, left to right
        local.push_back({r * std::cos(t), r * std::sin(t)});
    }
    local.push_back({r * 0.7f, length * 0.4f});
    local.push_back({0, length});
    local.push_back({-r * 0.7f, length * 0.4f});
    std::vector<Vec2> out;
    for (Vec2 p : local)
        out.push_back({base.x + side.x * p.x + up.x * p.y, base.y + side.y * p.x + up.y * p.y});
    return out;
}

/// A nitro flame: three white tongues around a blue core.
void Flame(MeshBuilder& b, const Frame& f, int m) {
    b.Prism(m, f, Tongue({0, -0.16f}, 0.4f, 0.56f, 0), IconDepth, IconWhite);
    b.Prism(m, f, Tongue({-0.1f, -0.2f}, 0.22f, 0.38f, 28), IconDepth, IconWhite);
    b.Prism(m, f, Tongue({0.1f, -0.2f}, 0.22f, 0.38f, -28), IconDepth, IconWhite);
    b.Prism(m, f, Tongue({0, -0.2f}, 0.2f, 0.32f, 0), IconDepth + 0.02f, IconBlue);
}

/// A first-aid cross.
void Cross(MeshBuilder& b, const Frame& f, int m) {
    b.Prism(m, f, {{-0.11f, -0.36f}, {0.11f, -0.36f}, {0.11f, 0.36f}, {-0.11f, 0.36f}}, IconDepth,
            IconWhite);
    b.Prism(m, f, {{-0.36f, -0.11f}, {0.36f, -0.11f}, {0.36f, 0.11f}, {-0.36f, 0.11f}}, IconDepth,
            IconWhite);
}

/// A spiked ball: a hub with eight triangular spikes.
void Spikes(MeshBuilder& b, const Frame& f, int m) {
    b.Prism(m, f, Circle({0, 0}, 0.18f, 16), IconDepth, IconDark);
    for (int i = 0; i < 8; ++i) {
        float a = 2 * Pi * static_cast<float>(i) / 8 + Pi / 8;
        Vec2 dir{std::cos(a), std::sin(a)}, side{-dir.y, dir.x};
        b.Prism(m, f,
                {{dir.x * 0.12f - side.x * 0.08f, dir.y * 0.12f - side.y * 0.08f},
                 {dir.x * 0.42f, dir.y * 0.42f},
                 {dir.x * 0.12f + side.x * 0.08f, dir.y * 0.12f + side.y * 0.08f}},
                IconDepth - 0.01f, IconDark);
    }
}

/// A shield: flat top, sides bulging down to a point at the bottom.
void Shield(MeshBuilder& b, const Frame& f, int m) {
    std::vector<Vec2> outline{{-0.3f, 0.34f}, {0.3f, 0.34f}};
    constexpr int Steps = 8;
    for (int i = 0; i <= Steps; ++i) {
        float t = static_cast<float>(i) / Steps;
        outline.push_back({0.3f * (1 - t * t), 0.1f - 0.5f * t});
    }
    for (int i = Steps - 1; i >= 0; --i) {
        float t = static_cast<float>(i) / Steps;
        outline.push_back({-0.3f * (1 - t * t), 0.1f - 0.5f * t});
    }
    b.Prism(m, f, outline, IconDepth, IconWhite);
}

/// A land mine: a dark disc with studs and a red light in the middle.
void MineIcon(MeshBuilder& b, const Frame& f, int m) {
    b.Prism(m, f, Circle({0, 0}, 0.34f, 24), IconDepth, IconDark);
    for (int i = 0; i < 6; ++i) {
        float a = 2 * Pi * static_cast<float>(i) / 6;
        b.Prism(m, f, Circle({0.24f * std::cos(a), 0.24f * std::sin(a)}, 0.045f, 8),
                IconDepth + 0.02f, {0.55f, 0.56f, 0.6f, 1});
    }
    b.Prism(m, f, Circle({0, 0}, 0.1f, 12), IconDepth + 0.03f, IconRed);
}

/// A dark lightning bolt from two slanted bars meeting in a step.
void Bolt(MeshBuilder& b, const Frame& f, int m) {
    b.Prism(m, f, {{0.02f, 0.42f}, {0.24f, 0.42f}, {0.06f, 0.02f}, {-0.16f, 0.02f}}, IconDepth,
            IconNavy);
    b.Prism(m, f, {{-0.2f, 0.06f}, {0.18f, 0.06f}, {-0.16f, -0.44f}}, IconDepth, IconNavy);
}

}  // namespace

const std::vector<PickupStyle>& PickupStyles() {
    static const std::vector<PickupStyle> styles = {
        {"Nitro", {1.0f, 0.45f, 0.05f, 1}}, {"Fix", {0.12f, 0.78f, 0.22f, 1}},
        {"Damage", {0.9f, 0.08f, 0.1f, 1}}, {"Armor", {0.12f, 0.3f, 0.95f, 1}},
        {"Mine", {0.58f, 0.18f, 0.86f, 1}}, {"StunBeam", {0.05f, 0.85f, 0.95f, 1}}};
    return styles;
}

DraftModel BuildPickup(const PickupStyle& style) {
    DraftModel model;
    model.root.name = style.name;
    // Lit by themselves a little, so they read in the shade of a wall.
    int token = model.AddMaterial(DraftMaterial::Glowing(
        "Token", Color::White(),
        {style.token.r * 0.25f, style.token.g * 0.25f, style.token.b * 0.25f, 1}));
    int icon = model.AddMaterial(DraftMaterial::Solid("Icon", Color::White()));

    DraftMesh disc;
    disc.name = style.name + "Token";
    MeshBuilder b(disc);
    Frame facing{Vec3::Zero(), Vec3::Forward(), Vec3::Right(), Vec3::Up()};
    float h = TokenThickness * 0.5f, r = TokenRadius;
    b.Revolve(token, facing,
              {{0, -h},
               {r - 0.06f, -h},
               {r - 0.02f, -h * 0.6f},
               {r, 0},
               {r - 0.02f, h * 0.6f},
               {r - 0.06f, h},
               {0, h}},
              40, style.token);
    // A pale rim ring on both faces frames the icon.
    for (float side : {-1.0f, 1.0f}) {
        float z = side * (h + 0.004f);
        b.Revolve(token, facing,
                  side > 0 ? std::vector<std::pair<float, float>>{{r - 0.12f, z}, {r - 0.06f, z}}
                           : std::vector<std::pair<float, float>>{{r - 0.06f, z}, {r - 0.12f, z}},
                  40, {1, 1, 1, 1});
    }
    SmoothNormals(disc);

    DraftMesh mark;
    mark.name = style.name + "Icon";
    MeshBuilder ib(mark);
    if (style.name == "Nitro")
        Flame(ib, facing, icon);
    else if (style.name == "Fix")
        Cross(ib, facing, icon);
    else if (style.name == "Damage")
        Spikes(ib, facing, icon);
    else if (style.name == "Armor")
        Shield(ib, facing, icon);
    else if (style.name == "Mine")
        MineIcon(ib, facing, icon);
    else if (style.name == "StunBeam")
        Bolt(ib, facing, icon);
    else
        throw std::runtime_error("no icon for the pickup " + style.name);

    DraftNode& tokenNode = model.root.Add("Token");
    tokenNode.mesh = model.AddMesh(std::move(disc));
    tokenNode.Add("Icon").mesh = model.AddMesh(std::move(mark));
    return model;
}

}  // namespace crumple::modelgen
