/*
 * Checks the partial fill of images, as used for bars and dials. Values written from code are
 * clamped, whereas out-of-range values in scene data make the load fail. The fill amount then
 * becomes either a cut-down rectangle or a sweep angle, depending on the fill method.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "UiFixture.h"
#include "platform/scene/DataError.h"
#include "platform/ui/Image.h"

namespace crumple::testing {
namespace {

using platform::FillMethod;
using platform::Image;
using platform::Rect;

TEST(FillTest, FillAmountIsKeptWithinZeroAndOne) {
    struct Case {
        float written;
        float kept;
    };
    const Case cases[] = {
        {0.25f, 0.25f}, {-0.5f, 0},    {1.0001f, 1},
        {7, 1},         {0, 0},        {1, 1},
        {-INFINITY, 0}, {INFINITY, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) {
        Image image;
        image.fillAmount = c.written;
        // The cast reads the value through its conversion to float, after assignment has clamped
        // it. NaN ends up as 0, so it cannot reach the fill geometry.
        EXPECT_EQ(static_cast<float>(image.fillAmount), c.kept) << c.written;
    }
}

TEST(FillTest, BarsFillAlongTheirAxisAndDialsSweep) {
    const Rect full{100, 50, 200, 40};
    struct Case {
        FillMethod method;
        bool reversed;
        Rect shown;
        float degrees;
    };
    const Case cases[] = {
        {FillMethod::Horizontal, false, {100, 50, 50, 40}, 360},
        {FillMethod::Horizontal, true, {250, 50, 50, 40}, 360},
        {FillMethod::Vertical, false, {100, 80, 200, 10}, 360},  // rises from the bottom
        {FillMethod::Vertical, true, {100, 50, 200, 10}, 360},
        {FillMethod::Radial, false, full, 90},
        {FillMethod::None, false, full, 360},
    };
    for (const Case& c : cases) {
        Image image;
        image.fillMethod = c.method;
        image.fillReversed = c.reversed;
        image.fillAmount = 0.25f;
        EXPECT_EQ(image.FilledRect(full), c.shown) << static_cast<int>(c.method) << c.reversed;
        EXPECT_FLOAT_EQ(image.FillDegrees(), c.degrees);
    }
}

TEST(FillTest, SceneDataOutsideTheRangeOrWithAnUnknownMethodIsRefused) {
    for (const char* field : {R"("fillAmount": 1.5)", R"("fillMethod": "Diagonal")"}) {
        UiFixture ui;
        EXPECT_THROW(ui.Load(std::string(R"({"name": "Bar", "components": [{"type": "Image", )") +
                             field + "}]}"),
                     platform::DataError)
            << field;
    }
    // The counterpart to the refused data: valid fields must load and arrive in the component.
    UiFixture ui;
    ui.Load(R"({"name": "Bar", "components": [{"type": "Image", "fillMethod": "Radial",
               "fillAmount": 0.5, "sprite": "ui/dial", "color": [1, 0, 0, 1]}]})");
    auto& image = ui.Get<Image>("Bar");
    EXPECT_EQ(image.fillMethod, FillMethod::Radial);
    EXPECT_FLOAT_EQ(image.fillAmount, 0.5f);
    EXPECT_EQ(image.sprite, "ui/dial");
}

}  // namespace
}  // namespace crumple::testing
