/*
 * Checks that a picture's byte count matches its size, makes the target folder and has
 * stb_image_write save the pixels as 8-bit RGBA.
 */
#include "platform/render/PngFile.h"

#include <stb_image_write.h>

#include <system_error>

#include "platform/render/RenderError.h"

namespace crumple::platform {

void WritePng(const Texture& picture, const std::filesystem::path& file) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != static_cast<std::size_t>(picture.width) * picture.height * 4)
        throw RenderError("cannot write " + file.string() + ": the picture is empty");
    std::error_code error;
    // With an error code create_directories does not throw its own exception type; if the folder
    // is still missing, the write below fails with RenderError.
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), error);
    if (!stbi_write_png(file.string().c_str(), picture.width, picture.height, 4,
                        picture.rgba.data(), picture.width * 4))
        throw RenderError("cannot write the picture to " + file.string());
}

}  // namespace crumple::platform
