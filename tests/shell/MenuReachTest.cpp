/*
 * Loads shipped scenes, shows one menu in each and lays it out at four screen sizes, to check that
 * the player can see and reach all of it. After each layout the buttons and texts of the panel
 * must lie inside the screen. The focus candidates are then treated as a graph: a breadth-first
 * walk starts at the button that would hold the focus, follows the four arrow directions and must
 * visit every candidate. Setup has to come first, because both checks read the rectangles that the
 * latest layout produced.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "garage/SavedMoney.h"
#include "match/MatchComponents.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/DesktopOnly.h"
#include "platform/ui/FocusCandidates.h"
#include "platform/ui/MenuPanel.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/TestApp.h"

namespace crumple::testing {
namespace {

using platform::Button;
using platform::FocusCandidate;

/// A menu of a shipped scene, shown as the game shows it.
struct Menu {
    const char* scene;
    const char* panel;     ///< the object carrying its MenuPanel
    bool carForSale;       ///< in the garage: browse to a car for sale, so that Buy shows
    bool inAPage = false;  ///< as the browser shows it, without the desktop's own controls
};

// Walks up the parent links and puts each name in front, giving for instance
// "Canvas/PauseMenu/Panel". Only failure messages use it.
std::string PathOf(const platform::SceneObject& object) {
    std::string path = object.name;
    for (const platform::Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
        path = t->Object().name + "/" + path;
    return path;
}

/// Every control the arrows reach from where the focus starts, moving as the navigator does.
std::set<Button*> Reached(const std::vector<FocusCandidate>& candidates, Button* start) {
    // Holds every button ever queued, with the start counted as reached even if no arrow leads
    // back to it.
    std::set<Button*> reached{start};
    std::deque<Button*> open{start};
    const platform::Vec2 steps[] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    while (!open.empty()) {
        Button* from = open.front();
        open.pop_front();
        // The result is used without a test for the end, so `start` must be one of the candidates;
        // the test below sees to that before it calls.
        auto at = std::find_if(candidates.begin(), candidates.end(),
                               [from](const FocusCandidate& c) { return c.button == from; });
        for (platform::Vec2 step : steps) {
            Button* next = platform::NearestThatWay(candidates, from, at->rect, step);
            // `insert` reports true only for a button not met before, so each is queued once and
            // the walk ends even where arrows lead in circles.
            if (next && reached.insert(next).second)
                open.push_back(next);
        }
    }
    return reached;
}

class MenuReachTest : public ::testing::TestWithParam<Menu> {};

TEST_P(MenuReachTest, EveryControlShowsWhollyAndArrowsReachItFromTheFirstFocusOnDesktopAndPhones) {
    const Menu& menu = GetParam();
    TestApp app;
    // Saved before the scene loads, so that whatever reads the balance on loading finds 100000.
    garage::SavedMoney::Save(app.Prefs(), 100000);
    match::RegisterGameComponents(app.app.Registry());
    app.app.LoadSceneNow(menu.scene);
    app.Frames(2);
    platform::Scene& scene = app.Scene();
    platform::SceneObject* object = scene.Find(menu.panel);
    ASSERT_NE(object, nullptr) << menu.panel;
    if (menu.carForSale)
        scene.Find("Canvas/Next")->GetComponent<Button>()->Click();
    object->SetActive(true);
    // Done once, before the first layout, so all four sizes are measured without the desktop's
    // controls.
    if (menu.inAPage) {
        for (auto* control : object->GetComponentsInChildren<platform::DesktopOnly>())
            control->LeaveOut();
    }
    auto* panel = object->GetComponent<platform::MenuPanel>();
    ASSERT_NE(panel, nullptr);
    auto* ui = scene.GetSystem<platform::UiSystem>();
    // One wide screen and three upright ones. 720 x 1560 and 1080 x 2340 have the same shape at
    // different pixel counts; 720 x 1280 is shorter for its width, which leaves a column less
    // room.
    for (platform::Vec2 screen : {platform::Vec2{1280, 720}, platform::Vec2{720, 1560},
                                  platform::Vec2{1080, 2340}, platform::Vec2{720, 1280}}) {
        SCOPED_TRACE(std::to_string(screen.x) + " x " + std::to_string(screen.y));
        ui->SetScreenSize(screen);
        ui->Layout();
        std::vector<FocusCandidate> candidates = platform::FocusCandidates(*ui, *panel);
        // A lone candidate would be its own start and pass the reach check without any arrow being
        // tried.
        ASSERT_GE(candidates.size(), 2u);
        // A control half off the screen can still be reached, and a label is reached by none,
        // so the edges are checked apart.
        for (const platform::UiElement& e : ui->Elements()) {
            const platform::SceneObject* shown = e.object.Get();
            // The canvas can hold several menus, so an element counts only if the panel found
            // above it is the one under test, and only if it is a button or a text.
            if (!shown || shown->GetComponentInParent<platform::MenuPanel>() != panel ||
                (!shown->GetComponent<Button>() && !shown->GetComponent<platform::Text>()))
                continue;
            const platform::Rect& r = e.screenRect;
            // Touching the edge is allowed: a control ending at exactly 1280 on a 1280 wide screen
            // passes.
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.Max().x <= screen.x && r.Max().y <= screen.y)
                << PathOf(*shown) << " runs off the screen";
        }
        Button* start = panel->firstSelected.Get();
        // The panel's first choice may be unset or not among the candidates; the first candidate
        // then stands in, which also keeps the precondition of `Reached`.
        if (std::none_of(candidates.begin(), candidates.end(),
                         [start](const FocusCandidate& c) { return c.button == start; }))
            start = candidates.front().button;
        std::set<Button*> reached = Reached(candidates, start);
        for (const FocusCandidate& c : candidates)
            EXPECT_TRUE(reached.count(c.button))
                << PathOf(c.button->Object()) << " is out of reach";
    }
}

INSTANTIATE_TEST_SUITE_P(
    ShippedMenus, MenuReachTest,
    ::testing::Values(
        Menu{"Garage", "Canvas", false}, Menu{"Garage", "Canvas", true},
        Menu{"Garage", "Canvas/Shop", false}, Menu{"Garage", "Canvas/Offer", false},
        Menu{"Garage", "Canvas/QuitConfirm", false}, Menu{"Garage", "Canvas/Options/Screen", false},
        Menu{"Arena", "Canvas/PauseMenu", false}, Menu{"Arena", "Canvas/WinMenu", false},
        Menu{"Arena", "Canvas/FailMenu", false}, Menu{"Arena", "Canvas/Options/Screen", false},
        Menu{"PickupYard", "Canvas/PauseMenu", false}, Menu{"Garage", "Canvas", false, true},
        Menu{"Garage", "Canvas/Options/Screen", false, true},
        Menu{"Arena", "Canvas/PauseMenu", false, true},
        Menu{"Arena", "Canvas/WinMenu", false, true},
        Menu{"Arena", "Canvas/FailMenu", false, true}),
    [](const ::testing::TestParamInfo<Menu>& param) {
        // Names must differ within the suite. The garage's canvas appears three times, as
        // Garage_Canvas, Garage_Canvas_CarForSale and Garage_Canvas_InAPage.
        std::string name = std::string(param.param.scene) + "_" + param.param.panel +
                           (param.param.carForSale ? "_CarForSale" : "") +
                           (param.param.inAPage ? "_InAPage" : "");
        // Test names may hold only letters, digits and underscores, so the slashes of the panel's
        // path are replaced.
        std::replace(name.begin(), name.end(), '/', '_');
        return name;
    });

}  // namespace
}  // namespace crumple::testing
