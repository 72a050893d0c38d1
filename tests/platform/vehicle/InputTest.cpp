/*
 * Presses keys on a keyboard device directly and compares the controls it reads back, with no car
 * driven. Pressed keys stay held between reads until released, so a read reflects whatever is down
 * at that moment.
 */
#include <gtest/gtest.h>

#include "platform/input/KeyboardDevice.h"
#include "support/TestApp.h"

namespace crumple::testing {
namespace {

using platform::Key;

TEST(KeyboardDeviceTest, MapsArrowsAndWasdSpaceAndShift) {
    TestApp app;
    platform::KeyboardDevice keyboard;
    platform::CarView car;
    struct Case {
        Key key;
        float throttle, brake, steer, handbrake, boost;
    };
    for (Case c :
         {Case{Key::Up, 1, 0, 0, 0, 0}, Case{Key::W, 1, 0, 0, 0, 0}, Case{Key::Down, 0, 1, 0, 0, 0},
          Case{Key::S, 0, 1, 0, 0, 0}, Case{Key::Left, 0, 0, -1, 0, 0},
          Case{Key::A, 0, 0, -1, 0, 0}, Case{Key::Right, 0, 0, 1, 0, 0},
          Case{Key::D, 0, 0, 1, 0, 0}, Case{Key::Space, 0, 0, 0, 1, 0},
          Case{Key::LeftShift, 0, 0, 0, 0, 1}, Case{Key::RightShift, 0, 0, 0, 0, 1}}) {
        // Without this the keys of earlier rows would stay down and add their own controls to this
        // row.
        keyboard.keys.ReleaseAll();
        keyboard.keys.Press(c.key);
        auto got = keyboard.Read(app.Scene(), car);
        // Exact comparison works because a key gives its full value on the first read, with no
        // ramp up.
        EXPECT_EQ(got.throttle, c.throttle) << static_cast<int>(c.key);
        EXPECT_EQ(got.brake, c.brake) << static_cast<int>(c.key);
        EXPECT_EQ(got.steer, c.steer) << static_cast<int>(c.key);
        EXPECT_EQ(got.handbrake, c.handbrake) << static_cast<int>(c.key);
        EXPECT_EQ(got.boost, c.boost) << static_cast<int>(c.key);
    }
    // One arrow and one letter, to show that the two key sets feed the same steering axis: -1 and
    // 1 add up to 0. The shift key left down by the last row doesn't touch steering.
    keyboard.keys.Press(Key::Left);
    keyboard.keys.Press(Key::D);
    EXPECT_EQ(keyboard.Read(app.Scene(), car).steer, 0) << "both ways cancel";
    keyboard.keys.Release(Key::D);
    EXPECT_EQ(keyboard.Read(app.Scene(), car).steer, -1);
}

}  // namespace
}  // namespace crumple::testing
