#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace crumple::testing {

/// A CI machine says so in its environment, as the common CI services do: CI=true (or 1).
inline bool OnCiMachine() {
    const char* ci = std::getenv("CI");
    return ci && (std::string_view(ci) == "true" || std::string_view(ci) == "1");
}

}  // namespace crumple::testing

/// For a test that draws offscreen on a machine where EGL cannot start: skips it, saying why,
/// except on a CI machine, where it fails instead, so that a build machine without EGL cannot
/// pass the drawing tests without drawing anything. Returns from the test (or its SetUp).
#define CRUMPLE_SKIP_WITHOUT_OFFSCREEN(why)                                               \
    do {                                                                                  \
        if (::crumple::testing::OnCiMachine())                                            \
            FAIL() << "a CI machine (CI=true) must be able to draw offscreen: " << (why); \
        GTEST_SKIP() << (why);                                                            \
    } while (false)
