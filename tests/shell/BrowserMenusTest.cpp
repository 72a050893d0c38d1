#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "match/MatchComponents.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/DesktopOnly.h"
#include "platform/ui/UiSystem.h"
#include "support/TestApp.h"

namespace crumple::testing {
namespace {

using platform::Rect;
using platform::Vec2;

/// A panel of a shipped scene that holds desktop-only controls, and what a page keeps of it.
struct Panel {
    const char* scene;
    const char* menu;     ///< the object shown to show it
    const char* panel;    ///< the panel that closes up, below `menu`
    const char* before;   ///< the control a page shows before the ones it leaves out
    const char* leftOut;  ///< the last of those, on the desktop
    const char* after;    ///< the control after them; null: the panel's far end
    bool horizontal;      ///< a row rather than a column
    float pinned;         ///< the fraction of the panel that stays put: 0.5 its centre
    Vec2 screen = {1280, 720};
};

float Along(Vec2 v, bool horizontal) {
    return horizontal ? v.x : v.y;
}

class BrowserMenusTest : public ::testing::TestWithParam<Panel> {};

TEST_P(BrowserMenusTest, WhatAPageLeavesOutLeavesNoGapAndThePanelStaysWhereItWas) {
    const Panel& p = GetParam();
    TestApp app;
    match::RegisterGameComponents(app.app.Registry());
    app.app.LoadSceneNow(p.scene);
    app.Frames(2);
    platform::Scene& scene = app.Scene();
    platform::SceneObject* menu = scene.Find(p.menu);
    ASSERT_NE(menu, nullptr) << p.menu;
    menu->SetActive(true);
    auto* ui = scene.GetSystem<platform::UiSystem>();
    ui->SetScreenSize(p.screen);
    ui->Layout();
    const std::string panelPath = std::string(p.menu) + "/" + p.panel;
    auto rectOf = [&](const std::string& path) {
        const platform::UiElement* e = ui->ElementOf(*scene.Find(path));
        return e ? e->screenRect : Rect{-1, -1, -1, -1};
    };
    auto pinnedPoint = [&](const Rect& r) {
        return Along(r.Min(), p.horizontal) + Along(r.Size(), p.horizontal) * p.pinned;
    };
    // From the end of `control` to where the next thing starts.
    auto gapAfter = [&](const std::string& control) {
        Rect next = p.after ? rectOf(panelPath + "/" + p.after) : Rect{};
        float start = p.after ? Along(next.Min(), p.horizontal)
                              : Along(rectOf(panelPath).Max(), p.horizontal);
        return start - Along(rectOf(panelPath + "/" + control).Max(), p.horizontal);
    };
    Rect desktopPanel = rectOf(panelPath);
    float desktopGap = gapAfter(p.leftOut);

    for (platform::DesktopOnly* control : menu->GetComponentsInChildren<platform::DesktopOnly>())
        control->LeaveOut();
    ui->Layout();
    Rect pagePanel = rectOf(panelPath);
    EXPECT_LT(Along(pagePanel.Size(), p.horizontal), Along(desktopPanel.Size(), p.horizontal));
    EXPECT_FLOAT_EQ(pinnedPoint(pagePanel), pinnedPoint(desktopPanel));
    EXPECT_FLOAT_EQ(gapAfter(p.before), desktopGap);
}

INSTANTIATE_TEST_SUITE_P(
    ShippedPanels, BrowserMenusTest,
    ::testing::Values(
        Panel{"Arena", "Canvas/WinMenu", "Panel", "Continue", "WatchReplay", nullptr, false, 0.5f},
        Panel{"Arena", "Canvas/FailMenu", "Panel", "Continue", "WatchReplay", nullptr, false, 0.5f},
        Panel{"Arena", "Canvas/PauseMenu", "Panel", "Garage", "Quit", nullptr, false, 0.5f},
        Panel{"PickupYard", "Canvas/PauseMenu", "Panel", "Garage", "Quit", nullptr, false, 0.5f},
        Panel{"Garage", "Canvas", "CardButtons", "Rate", "Quit", nullptr, true, 1},
        // A phone held upright stacks the key bindings under the settings, the window's last.
        Panel{"Garage",
              "Canvas/Options/Screen",
              "Panel",
              "Graphics",
              "Resolution",
              "Keys",
              false,
              0.5f,
              {720, 1560}}),
    [](const ::testing::TestParamInfo<Panel>& param) {
        std::string name =
            std::string(param.param.scene) + "_" + param.param.menu + "_" + param.param.panel;
        std::replace(name.begin(), name.end(), '/', '_');
        return name;
    });

}  // namespace
}  // namespace crumple::testing
