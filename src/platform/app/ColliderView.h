#pragma once

namespace crumple::platform {

class Scene;

/// A debug view for modders and for arenas without models yet: every box collider gets a flat
/// coloured box of its size, and every wheel a dark block that follows its suspension, steering
/// and spin. Static ground is dirt, tilted boxes (ramps) yellow, other static boxes concrete, each
/// car's boxes one colour of a bright palette. Adds to what is there, once per collider.
void ShowColliders(Scene& scene);

}  // namespace crumple::platform
