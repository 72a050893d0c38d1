#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace crumple::platform {

/// An image on the CPU, 8-bit RGBA, rows from the top. Loaded once with the model or asset that
/// names it, so a broken file is an error at load time rather than at the first draw.
struct Texture {
    std::string name;  ///< the asset path it came from, for messages
    int width = 0;
    int height = 0;
    bool repeat = true;  ///< wrap (tiling ground) or clamp (decals, sprites)
    /// width × height × 4 bytes. Mutable because a backend holding its own copy of a texture
    /// that `decode` can make again lets these go (then empty).
    mutable std::vector<std::uint8_t> rgba;
    /// Reads the pixels from the file again, for a texture that came from one.
    std::function<std::vector<std::uint8_t>()> decode;
};

using TexturePtr = std::shared_ptr<const Texture>;

}  // namespace crumple::platform
