// Feeds arbitrary bytes to the game's own readers of model files, which see a modder's files
// before Assimp or stb_image do: a first byte of 0 (modulo 2) makes the rest a PNG for the
// texture decoder, 1 a glTF file for the model reader, with the pickups' buffer files beside it
// for it to name. Refusing the file (handing it on to the libraries) or a data error is the
// expected answer; a crash, a sanitizer report or any other exception is a fault.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/render/model/GltfReader.h"
#include "platform/render/PngFile.h"
#include "platform/scene/DataError.h"

namespace {

namespace fs = std::filesystem;

void DecodePng(std::string_view file) {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    if (crumple::platform::DecodeRgbaPng(file, width, height, rgba) &&
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        throw std::logic_error("a decoded picture's pixels do not fill its size");
}

/// A folder of its own for one glTF input, removed with the object.
class GltfFolder {
public:
    explicit GltfFolder(std::string_view file) {
        std::string pattern = (fs::temp_directory_path() / "crumple-fuzz-model-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a folder for the input: " + pattern);
        root_ = pattern;
        for (const fs::directory_entry& entry :
             fs::directory_iterator(fs::path(CRUMPLE_ASSET_DIR) / "models" / "pickups")) {
            if (entry.path().extension() == ".bin")
                fs::create_symlink(fs::absolute(entry.path()), root_ / entry.path().filename());
        }
        std::ofstream(Gltf(), std::ios::binary)
            .write(file.data(), static_cast<std::streamsize>(file.size()));
    }
    ~GltfFolder() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);  // removes the links, never what they point to
    }
    GltfFolder(const GltfFolder&) = delete;
    GltfFolder& operator=(const GltfFolder&) = delete;

    fs::path Gltf() const { return root_ / "Fuzz.gltf"; }

private:
    fs::path root_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    std::string_view content(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0) {
        DecodePng(content);
        return 0;
    }
    GltfFolder folder(content);
    try {
        crumple::platform::ReadGltf(folder.Gltf());
    } catch (const crumple::platform::DataError&) {
    }
    return 0;
}
