/*
 * Assembles the car model: materials first, since the meshes refer to them by index, then the
 * body, the glass panes and the wheels as children of the root. One CarHull makes both body and
 * glass, and BuildBody has to run before BuildGlass because it stores the normals along which the
 * panes are lifted.
 */
#include "CarBuilder.h"

#include "CarHull.h"
#include "WheelBuilder.h"

namespace crumple::modelgen {

namespace {

constexpr float TyreWidth = 0.24f;  ///< (m)

}  // namespace

DraftModel BuildCar(const CarStyle& style, const CarLayout& layout) {
    DraftModel model;
    HullMaterials hull;
    hull.paint = model.AddMaterial(DraftMaterial::Solid("Paint", style.signature));
    hull.trim = model.AddMaterial(DraftMaterial::Solid("Trim", {0.13f, 0.13f, 0.14f, 1}));
    hull.headlight = model.AddMaterial(
        DraftMaterial::Glowing("Headlight", {1.0f, 0.95f, 0.72f, 1}, {0.8f, 0.76f, 0.5f, 1}));
    hull.taillight = model.AddMaterial(
        DraftMaterial::Glowing("TailLight", {0.92f, 0.06f, 0.05f, 1}, {0.6f, 0.02f, 0.02f, 1}));
    int glass = model.AddMaterial(DraftMaterial::Clear("Glass", {0.16f, 0.2f, 0.26f, 0.35f}));
    int tyre = model.AddMaterial(DraftMaterial::Solid("Tyre", {0.07f, 0.07f, 0.075f, 1}));
    int rim = model.AddMaterial(DraftMaterial::Solid("Rim", {0.82f, 0.83f, 0.85f, 1}));

    model.root.name = style.name;
    CarHull builder(style, layout, hull);
    DraftNode body{"Body", Vec3::Zero(), Quat::Identity(), model.AddMesh(builder.BuildBody()), {}};
    model.root.children.push_back(std::move(body));

    // The Glass and Wheels nodes only group their children, so they carry -1 in place of a mesh
    // index.
    DraftNode glassNode{"Glass", Vec3::Zero(), Quat::Identity(), -1, {}};
    for (GlassPane& pane : builder.BuildGlass(glass)) {
        // Only the mesh is moved out of the pane; its name and origin are still read below.
        int mesh = model.AddMesh(std::move(pane.mesh));
        glassNode.children.push_back({pane.name, pane.origin, Quat::Identity(), mesh, {}});
    }
    model.root.children.push_back(std::move(glassNode));

    DraftNode wheels{"Wheels", Vec3::Zero(), Quat::Identity(), -1, {}};
    // Two meshes serve all the wheels, so the first wheel's radius sets the tyre size for the
    // whole car.
    float radius = layout.wheels[0].radius;
    int left =
        model.AddMesh(BuildWheel(style.name + "WheelLeft", radius, TyreWidth, -1, tyre, rim));
    int right =
        model.AddMesh(BuildWheel(style.name + "WheelRight", radius, TyreWidth, 1, tyre, rim));
    for (const CarLayout::Wheel& w : layout.wheels) {
        wheels.children.push_back(
            {w.name, layout.RestingCenter(w), Quat::Identity(), w.mount.x < 0 ? left : right, {}});
    }
    model.root.children.push_back(std::move(wheels));
    return model;
}

}  // namespace crumple::modelgen
