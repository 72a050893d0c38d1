/*
 * Writes a car template that lacks one figure and a scene with a card naming that template, then
 * loads the scene and expects a DataError. The error has to carry the scene's file, while its
 * reason names the template and the figure. Each run leaves out a different figure, and both files
 * are written before the load.
 */
#include <gtest/gtest.h>

#include <string>

#include "match/MatchComponents.h"
#include "platform/scene/DataError.h"
#include "support/TempDir.h"
#include "support/TestApp.h"

namespace crumple::garage {
namespace {

/// A garage car whose card names a car template that gives every figure but one.
class CarCardTest : public ::testing::TestWithParam<const char*> {};

TEST_P(CarCardTest, ATemplateWithoutAFigureStopsTheSceneNamingIt) {
    const std::string missing = GetParam();
    // Builds one component object and drops its field when that is the missing figure. With "mass"
    // missing the first becomes {"type": "Rigidbody"}, otherwise {"type": "Rigidbody", "mass":
    // 900}; the component itself stays, so only the figure is absent.
    auto component = [&missing](const char* type, const char* field, int value) {
        return std::string(R"({"type": ")") + type + R"(")" +
               (field == missing
                    ? ""
                    : std::string(R"(, ")") + field + R"(": )" + std::to_string(value)) +
               "}";
    };
    // Declared before the app that reads from it, so the directory is removed after the app is
    // gone.
    crumple::testing::TempDir assets;
    assets.Write("templates/Bare.json", R"({"objects": [{"name": "Bare", "components": [)" +
                                            component("Rigidbody", "mass", 900) + ", " +
                                            component("VehicleController", "topSpeed", 120) + ", " +
                                            component("CarHealth", "maxHealth", 200) + ", " +
                                            component("CarDamage", "collisionDamage", 80) + "]}]}");
    assets.Write("scenes/Stand.json", R"({"objects": [{"name": "Car", "components": [
        {"type": "CarCard", "carName": "Bare", "carTemplate": "templates/Bare"}]}]})");
    crumple::testing::TestApp app(assets.Path());
    match::RegisterGameComponents(app.app.Registry());
    try {
        app.app.LoadSceneNow("Stand");
        // Reached only if the load succeeds. An exception of another type is not caught below and
        // fails the test too.
        FAIL() << "the garage would show a figure the car does not have";
    } catch (const platform::DataError& e) {
        // The file reported is the one that holds the card, not the template it refers to.
        EXPECT_EQ(e.File(), (assets.Path() / "scenes/Stand.json").string());
        std::string reason = e.Reason();
        EXPECT_NE(reason.find("templates/Bare"), std::string::npos) << reason;
        EXPECT_NE(reason.find(missing), std::string::npos) << reason;
    }
}

// The last argument names each run after its figure, so a failure shows which one was left out.
INSTANTIATE_TEST_SUITE_P(Figures, CarCardTest,
                         ::testing::Values("topSpeed", "maxHealth", "mass", "collisionDamage"),
                         [](const auto& param) { return std::string(param.param); });

}  // namespace
}  // namespace crumple::garage
