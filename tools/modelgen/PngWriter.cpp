/*
 * Encodes a texture's four-channel bytes as a PNG through stb_image_write, whose implementation is
 * compiled privately into this source file, and turns a failed write into an exception.
 */
#include "PngWriter.h"

#include <stdexcept>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace crumple::modelgen {

void WritePng(const DraftTexture& texture, const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    if (!stbi_write_png(file.string().c_str(), texture.width, texture.height, 4,
                        texture.rgba.data(), texture.width * 4))
        throw std::runtime_error(file.string() + ": cannot write the image");
}

}  // namespace crumple::modelgen
