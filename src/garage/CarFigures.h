#pragma once

#include <array>
#include <string>

namespace crumple::platform {
struct SceneData;
}

namespace crumple::garage {

/// What sets the garage's cars apart, as their arena templates give it.
struct CarFigures {
    /// The figures in the order the garage shows their bars.
    enum Figure { TopSpeed, Health, Mass, Ramming, Count };
    std::array<float, Count> values{};

    float operator[](Figure f) const { return values[static_cast<std::size_t>(f)]; }
};

/// Reads the figures from the root object of a car template: the VehicleController's
/// `topSpeed` (km/h), the CarHealth's `maxHealth`, the Rigidbody's `mass` (kg) and the
/// CarDamage's `collisionDamage` (the damage of a full-speed hit). Throws DataError naming the
/// template and the figure it lacks; a figure left to its component's default counts as missing,
/// since the garage would then show a number the car does not have.
CarFigures ReadCarFigures(const platform::SceneData& carTemplate);

/// The figure as the garage writes it beside its bar ("132 km/h", "1250 kg").
std::string FigureText(CarFigures::Figure figure, float value);

}  // namespace crumple::garage
