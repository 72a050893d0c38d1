/*
 * Checks the shipped .gltf files against glTF's rules for accessors, reading them as plain JSON
 * and bytes without the game's loader. GltfFile loads a file with its buffers and turns an
 * accessor into rows of doubles, refusing one that does not fit. CheckPrimitive takes each
 * primitive's attributes and then its indices, measuring both against the number of positions.
 * Most checks are EXPECTs, so one run can report many faults, but a required JSON field that is
 * absent throws and ends the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace crumple::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The numbers by which glTF names component types in an accessor's componentType.
constexpr int Byte = 5120, UnsignedByte = 5121, Short = 5122, UnsignedShort = 5123,
              UnsignedInt = 5125, Float = 5126;

// An unknown type gives 0, which Read must turn away before it takes an offset modulo the size.
int ComponentSize(int type) {
    switch (type) {
        case Byte:
        case UnsignedByte:
            return 1;
        case Short:
        case UnsignedShort:
            return 2;
        case UnsignedInt:
        case Float:
            return 4;
        default:
            return 0;
    }
}

// An unknown element type gives 0, and Read refuses it together with an unknown component type.
int ComponentCount(const std::string& type) {
    static const std::map<std::string, int> counts = {{"SCALAR", 1}, {"VEC2", 2}, {"VEC3", 3},
                                                      {"VEC4", 4},   {"MAT2", 4}, {"MAT3", 9},
                                                      {"MAT4", 16}};
    auto it = counts.find(type);
    return it == counts.end() ? 0 : it->second;
}

/// A glTF file read as data, its accessors decoded to doubles (normalized integers mapped to
/// 0..1 or -1..1 as a loader would). Every failure to read is a test failure naming the file.
class GltfFile {
public:
    explicit GltfFile(const fs::path& file) : name_(file.filename().string()) {
        std::ifstream in(file);
        gltf_ = json::parse(in);
        for (const json& buffer : gltf_.at("buffers")) {
            // A buffer's uri is taken relative to the folder of the .gltf. A .bin that does not
            // open is read as empty and so fails the length check below, unless the JSON states a
            // length of 0.
            std::ifstream bin(file.parent_path() / buffer.at("uri").get<std::string>(),
                              std::ios::binary);
            buffers_.emplace_back(std::istreambuf_iterator<char>(bin),
                                  std::istreambuf_iterator<char>());
            // A file longer than stated is accepted; only missing bytes are a fault.
            EXPECT_GE(buffers_.back().size(), buffer.at("byteLength").get<std::size_t>())
                << name_ << ": buffer " << buffers_.size() - 1 << " is shorter than it says";
        }
    }

    const json& Json() const { return gltf_; }
    const json& Accessor(int index) const { return gltf_.at("accessors").at(index); }

    /// The accessor's elements, each its components; empty when it does not fit its buffer.
    std::vector<std::vector<double>> Read(int index) const {
        const json& a = Accessor(index);
        std::string what = name_ + ": accessor " + std::to_string(index);
        int type = a.at("componentType");
        int size = ComponentSize(type), components = ComponentCount(a.at("type"));
        auto count = a.at("count").get<std::size_t>();
        // Has to come before the alignment check, which divides by size.
        if (size == 0 || components == 0) {
            ADD_FAILURE() << what << " has an unknown component type or element type";
            return {};
        }
        const json& view = gltf_.at("bufferViews").at(a.at("bufferView").get<int>());
        auto offset = a.value("byteOffset", std::size_t{0});
        // glTF wants the offset to be a multiple of the component size: 6 suits 2-byte shorts but
        // not 4-byte floats.
        EXPECT_EQ(offset % static_cast<std::size_t>(size), 0u) << what << ": misaligned offset";
        std::size_t element = static_cast<std::size_t>(size * components);
        // Without a byteStride the elements lie back to back, so the stride is the element's own
        // size, such as 12 for a VEC3 of floats.
        std::size_t stride = view.value("byteStride", element);
        std::size_t viewLength = view.at("byteLength");
        // The last element needs only its own bytes, not a whole stride. Three elements of 12
        // bytes at stride 16 from offset 0 need 16 * 2 + 12 = 44 bytes, not 48. Testing count
        // first keeps count - 1 from wrapping round at zero.
        if (count > 0 && offset + stride * (count - 1) + element > viewLength) {
            ADD_FAILURE() << what << " runs past the end of its buffer view";
            return {};
        }
        const std::string& buffer = buffers_.at(view.at("buffer").get<std::size_t>());
        std::size_t viewStart = view.value("byteOffset", std::size_t{0});
        std::size_t start = viewStart + offset;
        // Measured against the bytes really read, not the stated byteLength. Together with the
        // check above it keeps the loop below inside the buffer.
        if (viewStart + viewLength > buffer.size()) {
            ADD_FAILURE() << what << ": its buffer view runs past the end of the buffer";
            return {};
        }
        bool normalized = a.value("normalized", false);
        std::vector<std::vector<double>> out(count, std::vector<double>(components));
        for (std::size_t i = 0; i < count; ++i) {
            for (int c = 0; c < components; ++c) {
                // With start 100, stride 16 and 4-byte components, component 1 of element 2 lies
                // at 100 + 32 + 4 = 136.
                const char* at = buffer.data() + start + i * stride + c * size;
                out[i][c] = Decode(at, type, normalized);
            }
        }
        return out;
    }

private:
    template <class T>
    static T Load(const char* at) {
        // Copied rather than cast, because the bytes in the string need not be aligned for T. They
        // are taken in the machine's byte order, so this relies on a little-endian machine, which
        // is the order glTF stores.
        T value;
        std::memcpy(&value, at, sizeof(T));
        return value;
    }
    static double Decode(const char* at, int type, bool normalized) {
        // Signed types have one more negative value than positive: -128 / 127 is about -1.008, so
        // normalized values are clamped at -1. Unsigned ones divide by their largest value, 255
        // giving 1. The default case is Float, as Read has already refused unknown types.
        switch (type) {
            case Byte:
                return normalized ? std::max(Load<std::int8_t>(at) / 127.0, -1.0)
                                  : Load<std::int8_t>(at);
            case UnsignedByte:
                return normalized ? Load<std::uint8_t>(at) / 255.0 : Load<std::uint8_t>(at);
            case Short:
                return normalized ? std::max(Load<std::int16_t>(at) / 32767.0, -1.0)
                                  : Load<std::int16_t>(at);
            case UnsignedShort:
                return normalized ? Load<std::uint16_t>(at) / 65535.0 : Load<std::uint16_t>(at);
            case UnsignedInt:
                return Load<std::uint32_t>(at);
            default:
                return Load<float>(at);
        }
    }

    std::string name_;
    json gltf_;
    std::vector<std::string> buffers_;
};

std::vector<fs::path> ShippedModels() {
    std::vector<fs::path> files;
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(CRUMPLE_ASSET_DIR) / "models")) {
        if (entry.path().extension() == ".gltf")
            files.push_back(entry.path());
    }
    // The directory iterator promises no order; sorting makes the models come in the same order on
    // each run.
    std::sort(files.begin(), files.end());
    return files;
}

/// What glTF asks of the accessors a mesh primitive uses, for the kinds our models carry.
void CheckPrimitive(const GltfFile& file, const json& primitive, const std::string& where) {
    const json& attributes = primitive.at("attributes");
    ASSERT_TRUE(attributes.contains("POSITION")) << where << " has no positions";
    // The count of positions is the number of vertices, against which the other attributes and the
    // indices are held.
    std::size_t vertices = file.Accessor(attributes.at("POSITION")).at("count");
    // An attribute that is none of the four kinds below still gets the count and type checks here,
    // and the bounds checks in Read.
    for (const auto& [semantic, index] : attributes.items()) {
        std::string what = where + " " + semantic;
        const json& a = file.Accessor(index);
        int type = a.at("componentType");
        bool normalized = a.value("normalized", false);
        std::string elementType = a.at("type");
        EXPECT_EQ(a.at("count").get<std::size_t>(), vertices) << what << ": one per vertex";
        EXPECT_NE(type, UnsignedInt) << what << ": unsigned ints are for indices only";
        auto values = file.Read(index);
        if (semantic == "POSITION") {
            EXPECT_EQ(elementType, "VEC3") << what;
            EXPECT_EQ(type, Float) << what;
            ASSERT_TRUE(a.contains("min") && a.contains("max")) << what << " needs min and max";
            for (int c = 0; c < 3; ++c) {
                // Starting from the infinities lets the first value replace both. If Read returned
                // nothing they stay infinite, and the comparisons below fail.
                double low = INFINITY, high = -INFINITY;
                for (const auto& v : values) {
                    low = std::min(low, v[c]);
                    high = std::max(high, v[c]);
                }
                // The tolerance allows for min and max being decimal text in the JSON while the
                // positions are stored as floats.
                EXPECT_NEAR(a.at("min").at(c).get<double>(), low, 1e-5) << what << " min " << c;
                EXPECT_NEAR(a.at("max").at(c).get<double>(), high, 1e-5) << what << " max " << c;
            }
        } else if (semantic == "NORMAL") {
            EXPECT_EQ(elementType, "VEC3") << what;
            EXPECT_EQ(type, Float) << what;
            // Keeps only the largest departure from length 1, so a bad accessor gives one failure
            // rather than one for each vertex. A normal (0, 1.002, 0) is off by 0.002 and fails.
            double worst = 0;
            for (const auto& v : values)
                worst = std::max(worst, std::abs(std::hypot(v[0], v[1], v[2]) - 1));
            EXPECT_LT(worst, 1e-3) << what << ": normals are unit length";
        } else if (semantic.starts_with("COLOR_")) {
            EXPECT_TRUE(elementType == "VEC3" || elementType == "VEC4") << what;
            EXPECT_TRUE(type == Float ||
                        ((type == UnsignedByte || type == UnsignedShort) && normalized))
                << what << ": floats or normalized unsigned integers";
            // Normalized unsigned integers decode into 0..1 whatever their bits, so this range
            // check matters for colours stored as floats.
            double low = INFINITY, high = -INFINITY;
            for (const auto& v : values) {
                for (double x : v) {
                    low = std::min(low, x);
                    high = std::max(high, x);
                }
            }
            EXPECT_GE(low, 0) << what << ": colours lie in 0..1";
            EXPECT_LE(high, 1) << what << ": colours lie in 0..1";
        } else if (semantic.starts_with("TEXCOORD_")) {
            EXPECT_EQ(elementType, "VEC2") << what;
            EXPECT_TRUE(type == Float ||
                        ((type == UnsignedByte || type == UnsignedShort) && normalized))
                << what << ": floats or normalized unsigned integers";
        }
    }

    // Indices are optional in glTF; without them the vertices are drawn in their stored order and
    // nothing is left to check.
    if (!primitive.contains("indices"))
        return;
    std::string what = where + " indices";
    const json& a = file.Accessor(primitive.at("indices"));
    int type = a.at("componentType");
    EXPECT_EQ(a.at("type"), "SCALAR") << what;
    EXPECT_TRUE(type == UnsignedByte || type == UnsignedShort || type == UnsignedInt) << what;
    EXPECT_FALSE(a.value("normalized", false)) << what;
    // Mode 4, the default when none is given, is separate triangles. Strips, lines and points need
    // no multiple of three.
    if (primitive.value("mode", 4) == 4) {
        EXPECT_EQ(a.at("count").get<std::size_t>() % 3, 0u) << what << ": whole triangles";
    }
    // The largest value of the type restarts a strip on some hardware, so glTF leaves it out.
    double restart = type == UnsignedByte ? 0xff : type == UnsignedShort ? 0xffff : 0xffffffff;
    std::size_t outside = 0;
    for (const auto& v : file.Read(primitive.at("indices"))) {
        // With 24 vertices the valid indices are 0 to 23, so 24 already counts. The restart value
        // counts even when it is in range, as 65535 would be for 16-bit indices over 70000
        // vertices.
        if (v[0] >= static_cast<double>(vertices) || v[0] == restart)
            ++outside;
    }
    EXPECT_EQ(outside, 0u) << what << " name vertices beyond the " << vertices << " there are";
}

TEST(ShippedModelAccessorTest, EveryModelsAccessorsHoldWhatGltfRequires) {
    auto files = ShippedModels();
    // A floor rather than an exact count, so models can be added freely while a wrong or nearly
    // empty folder still fails.
    ASSERT_GE(files.size(), 10u) << "the models folder was not found";
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.string());
        GltfFile file(path);
        for (const json& mesh : file.Json().at("meshes")) {
            // A mesh's name is optional in glTF, so "?" stands in for it in messages.
            std::string name = path.filename().string() + " mesh " + mesh.value("name", "?");
            // A failed ASSERT in CheckPrimitive returns from that call alone, and the loop goes on
            // with the next primitive.
            for (const json& primitive : mesh.at("primitives"))
                CheckPrimitive(file, primitive, name);
        }
    }
}

}  // namespace
}  // namespace crumple::testing
