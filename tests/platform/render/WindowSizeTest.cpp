#include <gtest/gtest.h>

#include "platform/render/window/WindowSize.h"

namespace crumple::testing {
namespace {

using platform::PixelSize;
using platform::WindowSizeFor;

// A fullscreen window opened at the settings' 1280 × 720 on a 960 × 540 desktop kept a frame of
// 1280 × 720, drawn into the smaller screen: it must open at the desktop's size.
TEST(WindowSizeTest, AFullscreenWindowTakesTheDesktopsSizeAndAWindowTheOneAskedFor) {
    struct Case {
        bool fullscreen;
        PixelSize asked;
        std::optional<PixelSize> desktop;
        PixelSize opened;
    };
    const Case cases[] = {
        {true, {1280, 720}, PixelSize{960, 540}, {960, 540}},
        {true, {1280, 720}, PixelSize{2560, 1440}, {2560, 1440}},
        {false, {1280, 720}, PixelSize{960, 540}, {1280, 720}},
        // No desktop to ask (or a nonsense answer): the size asked for, as before.
        {true, {1600, 900}, std::nullopt, {1600, 900}},
        {true, {1600, 900}, PixelSize{0, 0}, {1600, 900}},
        {false, {100, 50}, std::nullopt, {320, 180}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowSizeFor(c.fullscreen, c.asked, c.desktop), c.opened)
            << c.fullscreen << " " << c.asked.width << "x" << c.asked.height;
    }
}

}  // namespace
}  // namespace crumple::testing
