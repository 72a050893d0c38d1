/*
 * Reads a car template's JSON into wheel mounts, suspension figures and a body box, and works out
 * where the wheels and the ground sit when the car is parked. Read descends from the first object
 * to its Body and Wheels children through two lookup helpers, whose pointers refer into the parsed
 * document and so last only as long as it does. Resting heights are computed from the stored
 * figures on each call.
 */
#include "CarLayout.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace crumple::modelgen {

namespace {

constexpr float Gravity = 9.81f;

const nlohmann::json* FindChild(const nlohmann::json& object, const std::string& name) {
    // The const operator[] of the JSON library may only be used with a key that exists, so this
    // test must come first.
    if (!object.contains("children"))
        return nullptr;
    for (const auto& child : object["children"]) {
        if (child.value("name", "") == name)
            return &child;
    }
    return nullptr;
}

const nlohmann::json* FindComponent(const nlohmann::json& object, const std::string& type) {
    if (!object.contains("components"))
        return nullptr;
    for (const auto& c : object["components"]) {
        if (c.value("type", "") == type)
            return &c;
    }
    return nullptr;
}

// A missing key arrives here as a null value and takes the fallback, as does an array of the wrong
// length.
Vec3 Triple(const nlohmann::json& v, Vec3 fallback) {
    if (!v.is_array() || v.size() != 3)
        return fallback;
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

}  // namespace

Vec3 CarLayout::RestingCenter(const Wheel& w) const {
    // Each wheel carries a quarter of the weight. With stiffness 24 the sag is 9.81 / 96, about
    // 0.10 m, so a rest length of 0.3 m puts the centre 0.20 m below the mount. The cap keeps a
    // soft spring from lifting the centre above its mount.
    float sag = std::min(Gravity / (4 * w.stiffness), w.restLength);
    return w.mount - Vec3::Up() * (w.restLength - sag);
}

// Averages the lowest points of the four tyres, so axles of different height still give one flat
// ground.
float CarLayout::GroundY() const {
    float sum = 0;
    for (const Wheel& w : wheels)
        sum += RestingCenter(w).y - w.radius;
    return sum / 4;
}

const CarLayout::Wheel& CarLayout::Find(const std::string& name) const {
    for (const Wheel& w : wheels) {
        if (w.name == name)
            return w;
    }
    throw std::runtime_error("no wheel " + name);
}

CarLayout CarLayout::Read(const std::filesystem::path& assetRoot, const std::string& car) {
    std::filesystem::path file = assetRoot / "templates" / "cars" / (car + ".json");
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error(file.string() + ": cannot open the file");
    nlohmann::json doc = nlohmann::json::parse(in);
    const nlohmann::json& root = doc.at("objects").at(0);
    auto fail = [&](const std::string& what) {
        throw std::runtime_error(file.string() + ": " + what);
    };
    CarLayout layout;
    const nlohmann::json* body = FindChild(root, "Body");
    const nlohmann::json* box = body ? FindComponent(*body, "BoxCollider") : nullptr;
    // The fail lambda throws, so the pointer is not null after this check.
    if (!box)
        fail("no Body object with a BoxCollider");
    layout.bodyCenter = Triple(box->value("center", nlohmann::json()), Vec3::Zero());
    layout.bodySize = Triple(box->value("size", nlohmann::json()), Vec3::One());
    const nlohmann::json* wheels = FindChild(root, "Wheels");
    const char* names[] = {"FL", "FR", "RL", "RR"};
    for (int i = 0; i < 4; ++i) {
        const nlohmann::json* node = wheels ? FindChild(*wheels, names[i]) : nullptr;
        const nlohmann::json* collider = node ? FindComponent(*node, "WheelCollider") : nullptr;
        if (!collider)
            fail(std::string("no Wheels/") + names[i] + " with a WheelCollider");
        Wheel& w = layout.wheels[static_cast<std::size_t>(i)];
        w.name = names[i];
        w.mount = Triple(node->value("position", nlohmann::json()), Vec3::Zero());
        w.radius = collider->value("radius", 0.36f);
        w.restLength = collider->value("suspensionRestLength", 0.3f);
        w.stiffness = collider->value("suspensionStiffness", 24.0f);
    }
    return layout;
}

}  // namespace crumple::modelgen
