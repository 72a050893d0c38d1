#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Draft.h"

namespace crumple::modelgen {

/// The look of one car model: sizes from the art direction and its silhouette. Heights are
/// above the ground, the profile runs from the rear bumper (0) to the front bumper (1).
struct CarStyle {
    std::string name;
    Color signature;          ///< the paint's base colour, palette colour 0
    float length = 4.5f;      ///< (m)
    float width = 1.8f;       ///< (m)
    float clearance = 0.28f;  ///< body bottom above the ground (m)
    float belt = 0.95f;       ///< top of the doors (m)
    float roofWidth = 0.8f;   ///< roof half width as a share of the body half width
    /// (share of the length from the rear, height of the top surface) from rear to front.
    std::vector<std::pair<float, float>> profile;
    bool fourDoors = true;
    float rearFlare = 0;      ///< extra half width over the rear wheels (m)
    float bedFront = -1;      ///< open bed from the tailgate to this share of the length
    float bedFloor = 0;       ///< height of the bed floor (m)
    float sideGlassFrom = 0;  ///< side windows only ahead of this share of the length

    float Top(float share) const;  ///< the profile, smoothed between its points
    float Height() const;          ///< the highest point of the profile
};

/// The six cars, in the order of the garage.
const std::vector<CarStyle>& CarStyles();

}  // namespace crumple::modelgen
