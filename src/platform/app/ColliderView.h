#pragma once

namespace crumple::platform {

class Scene;

/// A debug view for modders and for arenas without models yet: every box collider gets a flat
/// coloured box of its size, and every wheel a dark block that follows its suspension, steering
/// and spin. Static ground is dirt, tilted boxes (ramps) yellow, other static boxes concrete, each
/// car's boxes one colour of a bright palette. Adds to what is there, once per collider.
/// Without `all`, only the trees that draw nothing of their own get boxes (an arena or a car
/// whose model has not been made yet).
void ShowColliders(Scene& scene, bool all = true);

}  // namespace crumple::platform
