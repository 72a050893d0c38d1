/*
 * Checks the texts a player reads about cars that are out: the feed's lines, the placing on the
 * two result menus, and the ordinals and paint names they are built from. `NewsArena` hangs a feed
 * and two placing texts on the fixture's controller, and the tests add cars, run a first frame,
 * eliminate cars and then compare plain strings. That first frame comes before the eliminations
 * because the controller takes its roster size during it. The last two tests call the text
 * functions directly and need no arena.
 */
#include <gtest/gtest.h>

#include "ArenaFixture.h"
#include "garage/CarSettingsLevel.h"
#include "garage/PaintNames.h"
#include "match/CarNames.h"
#include "match/EliminationFeed.h"

namespace crumple::testing {
namespace {

/// The fixture's arena with the feed and the placing texts of the real one.
struct NewsArena : ArenaFixture {
    NewsArena() {
        platform::Scene& scene = app.Scene();
        // The text and the feed share one scene object, and the feed is handed its text before the
        // controller is handed the feed.
        auto& lines = scene.CreateObject("Feed").AddComponent<platform::Text>();
        feed = &lines.Object().AddComponent<match::EliminationFeed>();
        feed->lines = lines;
        controller->feed = *feed;
        controller->winPlacing =
            scene.CreateObject("WinPlacing", &controller->winMenu->GetTransform())
                .AddComponent<platform::Text>();
        controller->losePlacing =
            scene.CreateObject("LosePlacing", &controller->failMenu->GetTransform())
                .AddComponent<platform::Text>();
    }
    /// An opponent painted with `color` of a one-colour palette, as the arena paints them.
    platform::VehicleController& AddPainted(const std::string& model, platform::Color color) {
        platform::VehicleController& car = AddCar(model);
        auto& paint = car.Object().AddComponent<garage::CarSettingsLevel>();
        paint.colors = {color};
        // The palette holds a single colour, so index 0 is the one valid choice.
        paint.SetColor(0);
        return car;
    }
    const std::string& Feed() const { return feed->lines->text; }

    match::EliminationFeed* feed = nullptr;
};

TEST(EliminationFeedTest, NamesEachCarByPaintAndModelAndForgetsLinesAfterTheirTime) {
    NewsArena arena;
    arena.AddCar("Sedan", true);
    auto& red = arena.AddPainted("Pickup", {0.85f, 0.12f, 0.12f, 1});
    auto& sky = arena.AddPainted("Van", {0.25f, 0.7f, 0.95f, 1});
    arena.AddCar("Coupe");  // never painted: its model alone
    arena.AddCar("Muscle");
    arena.app.Frames(1);
    EXPECT_EQ(arena.Feed(), "");

    arena.Eliminate(red);
    arena.app.Frames(1);
    EXPECT_EQ(arena.Feed(), "Red Pickup is out");
    // The red line appears at about 0 s and the sky blue one at about 2 s. After another 2.1 s the
    // first is past its four seconds while the second is about two seconds old, and the last wait
    // of 2 s takes that one past four as well.
    arena.app.RunFor(2);
    arena.Eliminate(sky);
    arena.app.Frames(1);
    EXPECT_EQ(arena.Feed(), "Red Pickup is out\nSky Blue Van is out");
    // The first line's four seconds run out before the second's.
    arena.app.RunFor(2.1);
    EXPECT_EQ(arena.Feed(), "Sky Blue Van is out");
    arena.app.RunFor(2);
    EXPECT_EQ(arena.Feed(), "");
}

TEST(EliminationFeedTest, KeepsOnlyTheNewestLinesAndTellsThePlayerWhenItIsOut) {
    NewsArena arena;
    auto& player = arena.AddCar("Sedan", true);
    std::vector<platform::VehicleController*> others;
    for (const char* model : {"Pickup", "Van", "Coupe", "Muscle", "Hatchback"})
        others.push_back(&arena.AddCar(model));
    arena.app.Frames(1);
    // Three opponents and then the player make four lines for a feed that shows three, so "Pickup
    // is out", the oldest, is dropped.
    for (int i = 0; i < 3; ++i)
        arena.Eliminate(*others[static_cast<std::size_t>(i)]);
    arena.Eliminate(player);
    arena.app.Frames(1);
    EXPECT_EQ(arena.Feed(), "Van is out\nCoupe is out\nYou are out");
}

TEST(EliminationFeedTest, ResultMenusShowThePlayersPlacing) {
    {
        SCOPED_TRACE("out with two others still running");
        NewsArena arena;
        auto& player = arena.AddCar("Sedan", true);
        for (const char* model : {"Pickup", "Van", "Coupe", "Muscle", "Hatchback"})
            arena.AddCar(model);
        arena.app.Frames(1);
        // Index 1 gives another opponent on each pass because an eliminated car leaves the roster
        // and the next one moves up. The player, added first, keeps index 0.
        for (int i = 1; i <= 3; ++i)
            arena.Eliminate(*arena.controller->targets[1]);
        arena.app.Frames(2);
        // Three of six are out already, so the player's own exit leaves two cars running and makes
        // it third: 2 + 1.
        arena.Eliminate(player);
        arena.app.RunFor(2.1);
        ASSERT_TRUE(arena.controller->failMenu->ActiveSelf());
        EXPECT_EQ(arena.controller->losePlacing->text, "3rd of 6");
    }
    {
        SCOPED_TRACE("the last car running");
        NewsArena arena;
        arena.AddCar("Sedan", true);
        auto& other = arena.AddCar("Pickup");
        arena.app.Frames(1);
        arena.Eliminate(other);
        arena.app.RunFor(2.1);
        ASSERT_TRUE(arena.controller->winMenu->ActiveSelf());
        // The second figure is the number of cars that started, not of those left, which is one by
        // now.
        EXPECT_EQ(arena.controller->winPlacing->text, "1st of 2");
    }
}

TEST(PlacingTextTest, ReadsAsOrdinals) {
    struct Case {
        int place;
        const char* text;
    };
    // The choice of ending needs the last two digits: 21 ends in "st" but 11 and 111 in "th".
    // Places above 6 are there for their endings, and the function prints them without comparing
    // them to the total.
    for (Case c :
         {Case{1, "1st of 6"}, Case{2, "2nd of 6"}, Case{3, "3rd of 6"}, Case{4, "4th of 6"},
          Case{11, "11th of 6"}, Case{12, "12th of 6"}, Case{13, "13th of 6"},
          Case{21, "21st of 6"}, Case{22, "22nd of 6"}, Case{111, "111th of 6"}})
        EXPECT_EQ(match::PlacingText(c.place, 6), c.text);
}

TEST(PaintNameTest, NamesTheNearestPaletteColour) {
    EXPECT_EQ(garage::PaintName({0.85f, 0.12f, 0.12f, 1}), "Red");
    EXPECT_EQ(garage::PaintName({0.12f, 0.42f, 0.9f, 1}), "Blue");
    EXPECT_EQ(garage::PaintName({0.08f, 0.08f, 0.09f, 1}), "Black");
    EXPECT_EQ(garage::PaintName({1, 1, 1, 1}), "White");
    EXPECT_EQ(garage::PaintName({1, 0.5f, 0, 1}), "Orange");
}

}  // namespace
}  // namespace crumple::testing
