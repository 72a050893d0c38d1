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
    platform::PrefsStore& prefs = scene.GetEngine().Prefs();
    header.saved[CarChoiceKey] = prefs.GetInt(CarChoiceKey, 0);
    header.saved[garage::SavedMoney::MoneyKey] = prefs.GetInt(garage::SavedMoney::MoneyKey, 0);
    for (const auto& entry : prefs.List()) {
        if (entry.key.rfind(PaintKeyStart, 0) == 0) {
            if (const int* paint = std::get_if<int>(&entry.value))
                header.saved[entry.key] = *paint;
        }
    }
}

void RestoreMatchSaves(platform::PrefsStore& prefs, const platform::ReplayHeader& header) {
    for (const auto& [key, value] : header.saved) {
        if (key == garage::SavedMoney::MoneyKey)
            garage::SavedMoney::Save(prefs, value);
        else
            prefs.SetInt(key, value);
    }
}

}  // namespace crumple::match
