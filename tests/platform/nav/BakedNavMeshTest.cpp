/*
 * Checks when a navigation mesh baked to a file is accepted and when the game builds one from the
 * scene instead. The fixture writes a small yard scene into a temporary assets folder and bakes
 * its mesh there. Each test then leaves the file alone, bakes it with other settings or alters its
 * bytes, and loads the yard in a new TestApp. The outcome is read from the returned mesh and from
 * the log, which states the mesh's origin. A refused file must still leave the game with a mesh.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshFile.h"
#include "platform/nav/NavMeshSystem.h"
#include "support/TempDir.h"
#include "support/TestApp.h"

namespace crumple::testing {
namespace {

using platform::LogLevel;
using platform::NavMesh;
using platform::NavMeshSystem;
using platform::Vec3;

constexpr Vec3 Reach = {2, 1, 2};

// A floor with a wall across it and a pillar: routes have to turn.
constexpr const char* YardScene = R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
    {"name": "Wall", "position": [0, 1.5, 0],
     "components": [{"type": "BoxCollider", "size": [20, 3, 2]}]},
    {"name": "Pillar", "position": [12, 1.5, 10],
     "components": [{"type": "BoxCollider", "size": [3, 3, 3]}]}
]})";

// Binary mode keeps every byte as stored, which the size and checksum cases rely on.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes are on file before a
// TestApp opens it. Truncation keeps the tail of a longer earlier case from surviving.
void WriteAll(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

/// A yard in its own assets folder, with its mesh baked as the build bakes the arena's.
class BakedNavMeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets.Write("settings/navigation.json", R"({"walkableLayers": [0]})");
        assets.Write("scenes/Yard.json", YardScene);
        Bake(R"({"walkableLayers": [0]})");
    }

    /// Bakes the yard's mesh with these settings into the baked file.
    void Bake(const char* settings) {
        // The settings must be in place before the app below starts, since the bake takes them
        // from the loaded scene's system.
        assets.Write("settings/navigation.json", settings);
        TestApp app(assets.Path());
        auto* system = NavMeshSystem::Of(app.app.LoadSceneNow("Yard"));
        std::string error;
        ASSERT_TRUE(platform::BakeNavMesh(system->GatherWalkableTriangles(), system->Settings(),
                                          file, error))
            << error;
        // Puts the plain settings back, so a later load runs with these whatever the bake used.
        // After a bake with agentRadius 2, the file and the settings therefore disagree.
        assets.Write("settings/navigation.json", R"({"walkableLayers": [0]})");
    }

    /// The yard loaded in a fresh game, as a new process loads it.
    const NavMesh* LoadFresh(TestApp& app) {
        // The caller owns the app and must keep it alive while it uses the returned mesh.
        return NavMeshSystem::Of(app.app.LoadSceneNow("Yard"))->Mesh();
    }

    // The yard has three box colliders of twelve triangles each, hence 36. A collider left out of
    // the gathering would fail this check too.
    static bool SaysWhere(const TestApp& app, const char* origin) {
        return app.log->Contains(std::string("from 36 triangles, ") + origin);
    }

    TempDir assets;
    // Must stay declared after assets, because members are initialised in order and this one reads
    // the folder's path.
    std::filesystem::path file = platform::BakedNavMeshFile(assets.Path(), "Yard");
};

TEST_F(BakedNavMeshTest, AFreshGameLoadsTheBakedMeshAndItPlansAsTheBuiltOne) {
    TestApp app(assets.Path());
    const NavMesh* baked = LoadFresh(app);
    ASSERT_NE(baked, nullptr);
    EXPECT_TRUE(SaysWhere(app, "baked"));

    auto* system = NavMeshSystem::Of(app.app.CurrentScene());
    std::string error;
    // Builds from the triangles and settings of the same loaded scene, so any difference from the
    // baked mesh comes from the trip through the file.
    auto built = NavMesh::Build(system->GatherWalkableTriangles(), system->Settings(), error);
    ASSERT_NE(built, nullptr) << error;
    EXPECT_EQ(baked->PolygonCount(), built->PolygonCount());
    const std::pair<Vec3, Vec3> routes[] = {
        {{0, 0, -10}, {0, 0, 10}},     // around the wall
        {{-15, 0, -15}, {15, 0, 15}},  // past the wall and the pillar
        {{18, 0, 10}, {6, 0, 10}},     // around the pillar
        {{0, 0, -10}, {0, 0, 80}},     // toward a point off the mesh
    };
    for (const auto& [from, to] : routes) {
        auto a = baked->FindPath(from, to, Reach);
        auto b = built->FindPath(from, to, Reach);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->complete, b->complete);
        ASSERT_EQ(a->corners.size(), b->corners.size());
        // Corners are compared byte for byte, so a difference in a float's last bit fails. The
        // size check above keeps the index within both lists.
        for (std::size_t i = 0; i < a->corners.size(); ++i)
            EXPECT_EQ(std::memcmp(&a->corners[i], &b->corners[i], sizeof(Vec3)), 0) << i;
    }
}

TEST_F(BakedNavMeshTest, AMeshBakedFromOtherSettingsIsBuiltAgainAndTheLogSaysWhy) {
    // The file itself is intact here. Only its agent radius differs from the settings that Bake
    // restores.
    Bake(R"({"walkableLayers": [0], "agentRadius": 2})");
    TestApp app(assets.Path());
    ASSERT_NE(LoadFresh(app), nullptr);
    EXPECT_TRUE(SaysWhere(app, "built"));
    EXPECT_TRUE(app.log->Contains("was baked from other geometry or build settings"));
}

TEST_F(BakedNavMeshTest, ADamagedOrForeignFileIsAnErrorNamingItAndTheMeshIsBuilt) {
    const std::string good = ReadAll(file);
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    std::string flipped = good;
    // Flipping one bit in the middle keeps the length, so the length check passes and the checksum
    // has to catch it.
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x10);
    std::string otherFormat = good;
    // Byte 8 belongs to the format version, and the expected message shows the 9 put here. The
    // version has to be reported even though nothing else in the file was adjusted to match.
    otherFormat[8] = 9;
    std::string overlong = good + "tail";
    const Case cases[] = {
        {"empty", "", "not a baked navigation mesh"},
        {"another kind of file", "{\"objects\": []}" + std::string(40, ' '),
         "not a baked navigation mesh"},
        {"cut short", good.substr(0, good.size() - 100), "cut short or overlong"},
        {"overlong", overlong, "cut short or overlong"},
        {"a changed byte", flipped, "does not match its checksum"},
        {"another format version", otherFormat, "format version 9"},
    };
    for (const Case& c : cases) {
        WriteAll(file, c.bytes);
        TestApp app(assets.Path());
        EXPECT_NE(LoadFresh(app), nullptr) << c.what;
        EXPECT_TRUE(SaysWhere(app, "built")) << c.what;
        bool named = false;
        for (const auto& line : app.log->lines) {
            // One log line has to be an error, name the file and give the reason. The three spread
            // over several lines do not count.
            named |= line.level == LogLevel::Error &&
                     line.text.find(file.string()) != std::string::npos &&
                     line.text.find(c.reason) != std::string::npos;
        }
        EXPECT_TRUE(named) << c.what;
    }
}

TEST_F(BakedNavMeshTest, ATileDetourCannotReadIsRefusedEvenWithAGoodChecksum) {
    std::string error;
    auto baked = platform::ReadNavMeshFile(file, error);
    ASSERT_TRUE(baked) << error;
    // Detour's tile header: its magic first, its polygon count at byte 24; Detour trusts the
    // counts and would read past the data.
    struct Case {
        std::size_t offset;
        const char* reason;
    };
    const Case cases[] = {{0, "not a Detour tile"}, {24, "counts do not match its size"}};
    for (const Case& c : cases) {
        // Flipping the lowest bit changes the stored number by one, for example a count of 12 to
        // 13. The file is then written with its original input hash, so it is not refused as
        // stale, and the second flip restores the tile for the next case.
        baked->tile.bytes.get()[c.offset] ^= 0x01;
        platform::WriteNavMeshFile(file, baked->inputHash, baked->tile);
        baked->tile.bytes.get()[c.offset] ^= 0x01;
        TestApp app(assets.Path());
        EXPECT_NE(LoadFresh(app), nullptr) << c.reason;
        EXPECT_TRUE(app.log->Contains(c.reason)) << c.reason;
        EXPECT_TRUE(SaysWhere(app, "built")) << c.reason;
    }
}

}  // namespace
}  // namespace crumple::testing
