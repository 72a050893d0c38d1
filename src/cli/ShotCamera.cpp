/*
 * Points a scene's main camera at one of the views a picture can be taken from. A choice is first
 * checked as text, then the camera object is found or made, an earlier close-up's component is
 * removed, and the new view is set. The overview is placed once, from the bounds of what is drawn.
 * Following and close-ups are left to components on the camera, so later frames carry them on.
 */
#include "cli/ShotCamera.h"

#include <algorithm>

#include "combat/CloseUpCamera.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/vehicle/FollowCamera.h"

namespace crumple::cli {

namespace {

constexpr std::string_view CloseUp = "closeup";

/// The main camera, made when the scene has none.
platform::SceneObject& MainCameraObject(platform::Scene& scene) {
    platform::SceneObject* object = scene.FindWithTag("MainCamera");
    if (!object) {
        object = &scene.CreateObject("MainCamera");
        object->tag = "MainCamera";
    }
    if (!object->GetComponent<platform::Camera>())
        object->AddComponent<platform::Camera>();
    return *object;
}

/// Looks at everything drawn from high above one corner.
void PlaceOverview(platform::Scene& scene, platform::SceneObject& camera) {
    // These bounds stand only when nothing is drawn: the first renderer replaces them and later
    // ones widen the box. With them the centre is (0, 2, 0) and the reach 150, so the camera sits
    // at (-63, 74, -63) and looks towards (6, -13, 6).
    platform::Vec3 lo{-75, 0, -75}, hi{75, 4, 75};
    bool any = false;
    for (auto* r : scene.FindObjectsOfType<platform::MeshRenderer>()) {
        auto b = r->WorldBounds();
        lo = any ? platform::Vec3{std::min(lo.x, b.Min().x), std::min(lo.y, b.Min().y),
                                  std::min(lo.z, b.Min().z)}
                 : b.Min();
        hi = any ? platform::Vec3{std::max(hi.x, b.Max().x), std::max(hi.y, b.Max().y),
                                  std::max(hi.z, b.Max().z)}
                 : b.Max();
        any = true;
    }
    platform::Vec3 centre = (lo + hi) * 0.5f;
    // At least 10, so that a scene holding one small object still gets its camera some way off.
    float reach = std::max({hi.x - lo.x, hi.z - lo.z, 10.0f});
    platform::Transform& t = camera.GetTransform();
    t.SetPosition(centre + platform::Vec3{-0.42f, 0.48f, -0.42f} * reach);
    t.LookAt(centre + platform::Vec3{0.04f, -0.1f, 0.04f} * reach);
    auto* lens = camera.GetComponent<platform::Camera>();
    lens->farClip = reach * 3;
    // Fog is for the far end of a view from the ground; from up here all of it is near.
    lens->fogStart = reach * 1.5f;
    lens->fogEnd = reach * 4;
}

/// The car word after "closeup:", or "" for the player's car.
std::string CloseUpCar(const std::string& choice) {
    return choice.size() > CloseUp.size() ? choice.substr(CloseUp.size() + 1) : std::string();
}

}  // namespace

std::string CameraChoiceProblem(const std::string& choice) {
    if (choice == "follow" || choice == "overview" || choice == CloseUp)
        return {};
    if (choice.starts_with(std::string(CloseUp) + ":")) {
        std::string car = CloseUpCar(choice);
        // Places run from 1 to 999 with no leading zero, so "closeup:0", "closeup:07" and a bare
        // "closeup:" are all refused.
        bool place =
            !car.empty() && car.size() <= 3 && car.front() != '0' &&
            std::all_of(car.begin(), car.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (car == "damaged" || place)
            return {};
    }
    return "the camera is follow, overview, closeup, closeup:damaged or closeup:N (N from 1), "
           "not '" +
           choice + "'";
}

std::string PointCamera(platform::Scene& scene, const std::string& choice) {
    if (std::string problem = CameraChoiceProblem(choice); !problem.empty())
        return problem;
    platform::SceneObject& camera = MainCameraObject(scene);
    auto* follow = camera.GetComponent<platform::FollowCamera>();
    // The old close-up goes first, so that two never frame the same camera, and following is then
    // switched off for every view but its own.
    if (auto* closeUp = camera.GetComponent<combat::CloseUpCamera>())
        camera.RemoveComponent(*closeUp);
    if (follow)
        follow->SetEnabled(choice == "follow");
    if (choice == "overview") {
        PlaceOverview(scene, camera);
    } else if (choice.starts_with(CloseUp)) {
        std::string which = CloseUpCar(choice);
        platform::SceneObject* car = combat::CloseUpCamera::FindCar(scene, which);
        if (!car) {
            // The earlier close-up is already gone by now, so following is turned back on rather
            // than leaving the camera with nothing to steer it.
            if (follow)
                follow->SetEnabled(true);
            return "no car to take a close-up of (" +
                   (which.empty() ? std::string("the player has none") : "no car " + which) +
                   " in scene " + scene.Name() + ")";
        }
        camera.AddComponent<combat::CloseUpCamera>().car = car;
    }
    return {};
}

}  // namespace crumple::cli
