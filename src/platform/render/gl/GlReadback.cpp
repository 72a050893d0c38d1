/*
 * Copies the framebuffer's pixels into a CPU texture and turns the rows over, so that the result
 * follows Texture's top-first order.
 */
#include "platform/render/gl/GlReadback.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace crumple::platform::gl {

Texture ReadFramebuffer(int width, int height, std::string name) {
    glFinish();
    Texture picture;
    picture.name = std::move(name);
    picture.width = width;
    picture.height = height;
    auto row = static_cast<std::size_t>(width) * 4;
    picture.rgba.resize(row * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
    // GL's rows start at the bottom: turned over in place, not through a second picture.
    auto rows = picture.rgba.begin();
    // Swaps the outermost rows first and works inwards. With 5 rows, 0 swaps with 4 and 1 with 3;
    // row 2 is already in place.
    for (int y = 0; y < height / 2; ++y) {
        auto top = rows + static_cast<std::ptrdiff_t>(row * y);
        auto bottom = rows + static_cast<std::ptrdiff_t>(row * (height - 1 - y));
        std::swap_ranges(top, top + static_cast<std::ptrdiff_t>(row), bottom);
    }
    return picture;
}

}  // namespace crumple::platform::gl
