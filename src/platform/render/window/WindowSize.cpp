/*
 * Picks a window's size: a fullscreen request with a usable desktop size ignores the asked one;
 * other requests are clamped.
 */
#include "platform/render/window/WindowSize.h"

#include <algorithm>

namespace crumple::platform {

PixelSize WindowSizeFor(bool fullscreen, PixelSize asked, std::optional<PixelSize> desktop) {
    if (fullscreen && desktop && desktop->width > 0 && desktop->height > 0)
        return *desktop;
    return {std::max(asked.width, 320), std::max(asked.height, 180)};
}

}  // namespace crumple::platform
