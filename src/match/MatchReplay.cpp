/*
 * Carries the saved integers a match depends on through a replay header. DescribeMatch copies them
 * from the engine's prefs into the header's map, and RestoreMatchSaves writes that map back into a
 * prefs store. Both treat the coins as a case of their own.
 */
#include "match/MatchReplay.h"

#include <variant>

#include "garage/SavedMoney.h"
#include "match/GameController.h"
#include "platform/app/replay/ReplayFile.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace crumple::match {

namespace {

constexpr const char* CarChoiceKey = "SelectedCarIndex";
constexpr const char* PaintKeyStart = "CarColor";

}  // namespace

bool IsMatchScene(platform::Scene& scene) {
    return scene.FindObjectOfType<GameController>() != nullptr;
}

void DescribeMatch(platform::Scene& scene, platform::ReplayHeader& header) {
    // Only what is saved: a new player's wallet starts with its own default, which a saved 0
    // would hide.
    for (const auto& entry : scene.GetEngine().Prefs().List()) {
        // Null for an entry that holds another type, which is then skipped.
        const int* value = std::get_if<int>(&entry.value);
        // rfind from position 0 tests a prefix: "CarColor2" matches, "MyCarColor" does not.
        if (value && (entry.key == CarChoiceKey || entry.key == garage::SavedMoney::MoneyKey ||
                      entry.key.rfind(PaintKeyStart, 0) == 0))
            header.saved[entry.key] = *value;
    }
}

void RestoreMatchSaves(platform::PrefsStore& prefs, const platform::ReplayHeader& header) {
    // Keys missing from the header are left untouched, so values already in the store survive.
    for (const auto& [key, value] : header.saved) {
        // Coins go through SavedMoney, which writes their tag along with the number.
        if (key == garage::SavedMoney::MoneyKey)
            garage::SavedMoney::Save(prefs, value);
        else
            prefs.SetInt(key, value);
    }
}

}  // namespace crumple::match
