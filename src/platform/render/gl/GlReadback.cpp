/*
 * Reads the framebuffer into a Texture once pending GL commands finish, reversing the rows because
 * GL returns the bottom one first.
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
    std::vector<std::uint8_t> upsideDown(row * static_cast<std::size_t>(height));
    // Keeps rows unpadded to match `row`; an alignment of 8 would pad odd widths.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, upsideDown.data());
    picture.rgba.resize(upsideDown.size());
    for (int y = 0; y < height; ++y) {
        // With height 3, output row 0 comes from source row 2.
        std::copy_n(upsideDown.begin() + static_cast<std::ptrdiff_t>(row * (height - 1 - y)), row,
                    picture.rgba.begin() + static_cast<std::ptrdiff_t>(row * y));
    }
    return picture;
}

}  // namespace crumple::platform::gl
