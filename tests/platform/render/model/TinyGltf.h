/*
 * Packs three float corners and four 16-bit indices into one binary string, writes it beside the
 * model, then assembles a JSON text whose offsets and sizes match that string. The two files refer
 * to each other by bare name, so they share a folder.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace crumple::testing {

/// Writes a one-triangle glTF model (with its .bin) below `folder` of a temporary assets folder.
/// `index` is the third corner's vertex index (3 vertices exist); `texture` names a PNG for the
/// material, or none.
inline std::string WriteTriangleModel(const TempDir& dir, const std::string& relative,
                                      std::uint16_t index = 2, const std::string& texture = "") {
    const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    // Three indices are used; the fourth pads the buffer: 36 bytes of positions plus 8 of indices
    // gives the 44 of "byteLength", while the index view covers only 6.
    const std::uint16_t indices[4] = {0, 1, index, 0};
    std::string bin(sizeof(positions) + sizeof(indices), '\0');
    std::memcpy(bin.data(), positions, sizeof(positions));
    std::memcpy(bin.data() + sizeof(positions), indices, sizeof(indices));
    // With no slash, rfind gives npos and adding 1 wraps to 0, so the whole of `relative` is the
    // name and the folder is empty. "models/Tri.gltf" gives "Tri.gltf.bin" in "models/".
    std::string binName = relative.substr(relative.rfind('/') + 1) + ".bin";
    std::string folder = relative.substr(0, relative.rfind('/') + 1);
    dir.Write(folder + binName, bin);
    std::string material =
        texture.empty()
            ? R"({"name": "Paint"})"
            : R"({"name": "Paint", "pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}})";
    // Starts with a comma because it is appended after the accessors array; without a texture it
    // must be empty for the JSON to stay valid.
    std::string images = texture.empty() ? ""
                                         : R"(, "images": [{"uri": ")" + texture +
                                               R"("}], "textures": [{"source": 0}])";
    std::string json = R"({
  "asset": {"version": "2.0"},
  "scene": 0,
  "scenes": [{"nodes": [0]}],
  "nodes": [{"name": "Thing", "children": [1]}, {"name": "Part", "mesh": 0, "translation": [0, 2, 0]}],
  "meshes": [{"name": "Tri", "primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "material": 0}]}],
  "materials": [)" + material +
                       R"(],
  "buffers": [{"uri": ")" +
                       binName + R"(", "byteLength": 44}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
  "accessors": [
    {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]},
    {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}
  ])" + images + "\n}\n";
    return dir.Write(relative, json).string();
}

}  // namespace crumple::testing
