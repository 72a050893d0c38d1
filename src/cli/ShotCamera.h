#pragma once

#include <string>

namespace crumple::platform {
class Scene;
}

namespace crumple::cli {

/// The views tools take pictures from: "follow" (the game's camera behind your car),
/// "overview" (the whole arena from a high corner) and "closeup[:CAR]" (a few metres from a
/// car's dents: your car's, "closeup:damaged" the most damaged car's, "closeup:N" the Nth car
/// of a match report's list). Answers what is wrong with `choice`, or "" when it is one.
std::string CameraChoiceProblem(const std::string& choice);

/// Turns the scene's main camera (made when missing) to `choice`; a close-up keeps framing its
/// car every frame until another choice. Answers what went wrong (not a view, no such car), or
/// "".
std::string PointCamera(platform::Scene& scene, const std::string& choice);

}  // namespace crumple::cli
