#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/scene/DataError.h"
#include "platform/ui/DesktopOnly.h"

namespace crumple::testing {

using platform::DesktopOnly;
using platform::Rect;

namespace {

// A menu centred on the 1280 × 720 canvas: a title and three buttons down a 400 × 340 panel,
// 20 px apart and 20 px from its edges, over a backdrop that fills it. Any button may be one a
// page leaves out.
constexpr const char* Menu = R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
         "sizeDelta": [400, 340]},
        {"type": "StackLayout", "axis": "Vertical"}],
     "children": [
        {"name": "Backdrop"},
        {"name": "Title", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0],
            "anchorMax": [0.5, 0], "pivot": [0.5, 0], "anchoredPosition": [0, 20],
            "sizeDelta": [360, 60]}]},
        {"name": "First", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0],
            "anchorMax": [0.5, 0], "pivot": [0.5, 0], "anchoredPosition": [0, 100],
            "sizeDelta": [300, 60]}, {"type": "DesktopOnly"}]},
        {"name": "Second", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0],
            "anchorMax": [0.5, 0], "pivot": [0.5, 0], "anchoredPosition": [0, 180],
            "sizeDelta": [300, 60]}, {"type": "DesktopOnly"}]},
        {"name": "Third", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0],
            "anchorMax": [0.5, 0], "pivot": [0.5, 0], "anchoredPosition": [0, 260],
            "sizeDelta": [300, 60]}, {"type": "DesktopOnly"}]}]}
]})";

TEST(StackLayoutTest, APanelClosesUpAroundWhatAPageLeavesOutAndStaysCentred) {
    struct Case {
        const char* what;
        std::vector<std::string> leftOut;  // as the browser build leaves them out
        std::vector<std::string> hidden;   // by the game while it plays
        Rect panel;
        float title, first, second, third;  // tops; -1 where not shown
    };
    const Case cases[] = {
        {"nothing left out", {}, {}, {440, 190, 400, 340}, 210, 290, 370, 450},
        {"the last button", {"Third"}, {}, {440, 230, 400, 260}, 250, 330, 410, -1},
        {"the first button", {"First"}, {}, {440, 230, 400, 260}, 250, -1, 330, 410},
        {"a middle button", {"Second"}, {}, {440, 230, 400, 260}, 250, 330, -1, 410},
        {"two apart", {"First", "Third"}, {}, {440, 270, 400, 180}, 290, -1, 370, -1},
        {"two together", {"Second", "Third"}, {}, {440, 270, 400, 180}, 290, 370, -1, -1},
        // A button the game hides keeps its room: the ones beside it stay under the finger.
        {"one hidden by the game", {}, {"Second"}, {440, 190, 400, 340}, 210, 290, -1, 450},
        {"one of each", {"Third"}, {"Second"}, {440, 230, 400, 260}, 250, 330, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiFixture ui;
        platform::Scene& scene = ui.Load(Menu);
        for (const std::string& name : c.leftOut)
            ui.Get<DesktopOnly>("Canvas/Panel/" + name).LeaveOut();
        for (const std::string& name : c.hidden)
            scene.Find("Canvas/Panel/" + name)->SetActive(false);
        ui.Ui().Layout();
        Rect panel = ui.RectOf("Canvas/Panel");
        EXPECT_EQ(panel, c.panel);
        EXPECT_EQ(ui.RectOf("Canvas/Panel/Backdrop"), panel);
        EXPECT_EQ(ui.RectOf("Canvas/Panel/Title").y, c.title);
        EXPECT_EQ(ui.RectOf("Canvas/Panel/First").y, c.first);
        EXPECT_EQ(ui.RectOf("Canvas/Panel/Second").y, c.second);
        EXPECT_EQ(ui.RectOf("Canvas/Panel/Third").y, c.third);
        EXPECT_EQ(ui.RectOf("Canvas/Panel/Title").x, 460);
    }
}

// The small buttons under the garage's car card: a row pinned by its right end, 8 px apart.
constexpr const char* Row = R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Row", "components": [
        {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
         "anchoredPosition": [-24, 464], "sizeDelta": [264, 56]},
        {"type": "StackLayout", "axis": "Horizontal"}],
     "children": [
        {"name": "Settings", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
            "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [0, 0],
            "sizeDelta": [56, 56]}]},
        {"name": "Rate", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
            "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [64, 0],
            "sizeDelta": [96, 56]}]},
        {"name": "Quit", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
            "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [168, 0],
            "sizeDelta": [96, 56]}, {"type": "DesktopOnly"}]}]}
]})";

TEST(StackLayoutTest, ARowPinnedByItsRightEndKeepsItWhenItsLastButtonIsLeftOut) {
    UiFixture ui;
    ui.Load(Row);
    EXPECT_EQ(ui.RectOf("Canvas/Row"), (Rect{992, 464, 264, 56}));
    EXPECT_EQ(ui.RectOf("Canvas/Row/Rate").x, 1056);
    ui.Get<DesktopOnly>("Canvas/Row/Quit").LeaveOut();
    ui.Ui().Layout();
    EXPECT_EQ(ui.RectOf("Canvas/Row"), (Rect{1096, 464, 160, 56}));
    EXPECT_EQ(ui.RectOf("Canvas/Row/Settings"), (Rect{1096, 464, 56, 56}));
    EXPECT_EQ(ui.RectOf("Canvas/Row/Rate"), (Rect{1160, 464, 96, 56}));
}

// Two columns side by side on a wide canvas, the second stacked under the first on a narrow
// one, as the options screen lays them out; the first column's last row is left out.
constexpr const char* Columns =
    R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
         "sizeDelta": [600, 200]},
        {"type": "NarrowPlacement", "belowCanvasWidth": 1220, "anchorMin": [0.5, 0.5],
         "anchorMax": [0.5, 0.5], "sizeDelta": [300, 340]},
        {"type": "StackLayout", "axis": "Vertical"}],
     "children": [
        {"name": "Row", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
            "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [20, 20],
            "sizeDelta": [260, 60]}]},
        {"name": "Window", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
            "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [20, 100],
            "sizeDelta": [260, 60]}, {"type": "DesktopOnly"}]},
        {"name": "Keys", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "anchoredPosition": [320, 20], "sizeDelta": [260, 140]},
            {"type": "NarrowPlacement", "belowCanvasWidth": 1220, "anchorMin": [0, 0],
             "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [20, 180],
             "sizeDelta": [260, 140]}]},
        {"name": "Back", "components": [{"type": "RectTransform", "anchorMin": [0.5, 1],
            "anchorMax": [0.5, 1], "pivot": [0.5, 1], "anchoredPosition": [0, -10],
            "sizeDelta": [100, 10]}]}]}
]})";

TEST(StackLayoutTest, RoomBesideASecondColumnStaysAndClosesOnceTheColumnsStack) {
    UiFixture ui;
    // Wide: the keys stand beside the left-out row, so the panel keeps its height.
    ui.Load(Columns);
    ui.Get<DesktopOnly>("Canvas/Panel/Window").LeaveOut();
    ui.Ui().Layout();
    EXPECT_EQ(ui.RectOf("Canvas/Panel"), (Rect{340, 260, 600, 200}));
    EXPECT_EQ(ui.RectOf("Canvas/Panel/Keys").y, 280);
    EXPECT_EQ(ui.RectOf("Canvas/Panel/Back").y, 440);
    // Upright: the keys move up by the row and the gap above it, the panel shrinks as much, and
    // what is pinned to its foot stays as far from it.
    ui.Ui().SetScreenSize({720, 1560});
    ui.Ui().Layout();
    Rect panel = ui.RectOf("Canvas/Panel");
    EXPECT_EQ(panel.height, 260);
    EXPECT_EQ(panel.y + panel.height / 2, 780);
    EXPECT_EQ(ui.RectOf("Canvas/Panel/Keys").y - panel.y, 100);
    EXPECT_EQ(panel.y + panel.height - ui.RectOf("Canvas/Panel/Back").Max().y, 10);
}

TEST(StackLayoutTest, AnUnknownAxisIsAnErrorNamingTheField) {
    UiFixture ui;
    std::string bad = Row;
    bad.replace(bad.find("\"Horizontal\""), 12, "\"Sideways\"");
    try {
        ui.Load(bad);
        FAIL() << "loaded";
    } catch (const platform::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("axis"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("\"Vertical\", \"Horizontal\""), std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace crumple::testing
