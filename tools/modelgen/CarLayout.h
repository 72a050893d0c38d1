#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "Draft.h"

namespace crumple::modelgen {

/// Where a car template puts its wheels and its body collider, so the model fits the physics.
struct CarLayout {
    struct Wheel {
        std::string name;  ///< "FL", "FR", "RL", "RR"
        Vec3 mount;        ///< suspension mount in the car's space (m)
        float radius = 0;
        float restLength = 0;
        float stiffness = 0;
    };
    std::array<Wheel, 4> wheels;
    Vec3 bodyCenter;  ///< the body collider box (m)
    Vec3 bodySize;

    /// The wheel centre of a parked car: the mount, less the rest length, plus the sag of the
    /// springs under the car's weight (the spring force per kg is stiffness × compression).
    Vec3 RestingCenter(const Wheel& w) const;
    /// The ground under a parked car, in the car's space (m).
    float GroundY() const;
    const Wheel& Find(const std::string& name) const;

    /// Reads templates/cars/<car>.json; throws std::runtime_error naming the file and the gap.
    static CarLayout Read(const std::filesystem::path& assetRoot, const std::string& car);
};

}  // namespace crumple::modelgen
