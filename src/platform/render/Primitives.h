#pragma once

#include "platform/core/Color.h"
#include "platform/render/Mesh.h"

namespace crumple::platform {

/// A box centred on the origin with outward normals, vertex colours and UVs. Each face is split
/// into `divisions` × `divisions` squares, for meshes dense enough to dent.
MeshPtr MakeBox(Vec3 size, Color color = Color::White(), int divisions = 1);
/// A flat square in the x-z plane facing up, centred on the origin.
MeshPtr MakePlane(float side, Color color = Color::White());

}  // namespace crumple::platform
