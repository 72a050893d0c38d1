#pragma once

#include <optional>

namespace crumple::platform {

struct PixelSize {
    int width = 0, height = 0;
    bool operator==(const PixelSize&) const = default;
};

/// The size to open a window at, or to give it when its mode changes. A fullscreen window
/// takes the desktop's size from the start: opened at the settings' resolution, a display that
/// makes it fullscreen without the GL driver noticing keeps a frame of that size, drawn into
/// the smaller (or larger) screen. A window keeps at least 320 × 180.
PixelSize WindowSizeFor(bool fullscreen, PixelSize asked, std::optional<PixelSize> desktop);

}  // namespace crumple::platform
