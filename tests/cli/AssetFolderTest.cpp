#include "cli/AssetFolder.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace crumple::cli {
namespace {

namespace fs = std::filesystem;
using crumple::testing::TempDir;

/// A prefix with a program in bin/, a build tree with its own program, and a checkout's assets;
/// a folder counts as game data once it holds scenes/.
class AssetFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const fs::path& folder : {prefix / "bin", build / "src", checkout / "scenes"})
            fs::create_directories(folder);
    }
    static void MakeData(const fs::path& folder) { fs::create_directories(folder / "scenes"); }

    TempDir root;
    fs::path prefix = root.Path() / "opt" / "crumple";
    fs::path build = root.Path() / "checkout" / "build" / "ci";
    fs::path checkout = root.Path() / "checkout" / "assets";
    AssetPlaces installed{prefix / "bin" / "crumple", build, checkout};
    AssetPlaces developer{build / "src" / "crumple", build, checkout};
};

TEST_F(AssetFolderTest, InstalledProgramReadsTheShareFolderBesideItsBin) {
    MakeData(prefix / "share" / "crumple");
    EXPECT_EQ(FindAssetFolder(installed), prefix / "share" / "crumple");
}

TEST_F(AssetFolderTest, MovedInstallFollowsTheProgram) {
    MakeData(prefix / "share" / "crumple");
    fs::path moved = root.Path() / "elsewhere";
    fs::rename(prefix, moved);
    AssetPlaces places{moved / "bin" / "crumple", build, checkout};
    EXPECT_EQ(FindAssetFolder(places), moved / "share" / "crumple");
}

TEST_F(AssetFolderTest, ProgramInTheBuildTreeFallsBackToTheCheckout) {
    EXPECT_EQ(FindAssetFolder(developer), checkout);
    // Data installed beside the build tree's own bin/ would come first.
    MakeData(build / "share" / "crumple");
    EXPECT_EQ(FindAssetFolder(developer), build / "share" / "crumple");
}

TEST_F(AssetFolderTest, InstalledProgramNeverReadsTheCheckout) {
    EXPECT_EQ(AssetCandidates(installed), std::vector<fs::path>{prefix / "share" / "crumple"});
    // A folder without scenes/ is not game data, even where the install would put it.
    fs::create_directories(prefix / "share" / "crumple");
    try {
        FindAssetFolder(installed);
        FAIL() << "found game data where there is none";
    } catch (const MissingAssetsError& e) {
        std::string message = e.what();
        EXPECT_NE(message.find((prefix / "share" / "crumple").string()), std::string::npos)
            << message;
        EXPECT_EQ(message.find(checkout.string()), std::string::npos) << message;
        EXPECT_NE(message.find("--assets"), std::string::npos) << message;
    }
}

TEST_F(AssetFolderTest, MissingDataInTheBuildTreeNamesBothPlaces) {
    fs::remove_all(checkout);
    try {
        FindAssetFolder(developer);
        FAIL() << "found game data where there is none";
    } catch (const MissingAssetsError& e) {
        std::string message = e.what();
        EXPECT_NE(message.find((build / "share" / "crumple").string()), std::string::npos);
        EXPECT_NE(message.find(checkout.string()), std::string::npos) << message;
    }
}

TEST_F(AssetFolderTest, AFolderBesideTheBuildTreeIsNotInsideIt) {
    // build/ci-old is a sibling of build/ci, not part of it.
    fs::path sibling = build.parent_path() / "ci-old" / "src" / "crumple";
    EXPECT_EQ(AssetCandidates({sibling, build, checkout}).size(), 1u);
}

}  // namespace
}  // namespace crumple::cli
