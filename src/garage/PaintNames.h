#pragma once

#include <string>

#include "platform/core/Color.h"

namespace crumple::garage {

/// What a player would call a paint colour ("Red", "Sky Blue"): the nearest of the palettes'
/// named colours.
std::string PaintName(const platform::Color& color);

}  // namespace crumple::garage
