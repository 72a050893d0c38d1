/*
 * Offers interface controls named operations that pass requests on to the engine, the scene's
 * clock or the ad manager. A scene change goes through a routine that waits first, and GuiOff
 * writes to the scene's graphics directly, with hide as the state kept between calls.
 */
#include "shell/Utils.h"

#include "ads/AdsManager.h"
#include "platform/app/AnalyticsSink.h"
#include "platform/app/WebAddress.h"
#include "platform/core/GameTime.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace crumple::shell {

namespace {

template <class T>
void Recolour(platform::Scene& scene, platform::Color colour) {
    for (T* graphic : scene.FindObjectsOfType<T>())
        graphic->color = colour;
}

}  // namespace

void Utils::LoadScene(const std::string& name) {
    // The wait in ChangeScene counts game time, so a call from a frozen pause menu would never get
    // its scene if the scale stayed at 0.
    TimeScale(1);
    StartRoutine(ChangeScene(name));
}

// The name is taken by value because the routine outlives the call that started it; a reference
// could dangle by the time the wait ends.
platform::Routine Utils::ChangeScene(std::string name) {
    co_await platform::WaitSeconds{SceneChangeDelay};
    GetScene().GetEngine().LoadScene(name);
}

void Utils::TimeScale(float scale) {
    GetScene().Time().timeScale = scale;
}

void Utils::OpenUrl(const std::string& url) {
    GetScene().GetEngine().OpenUrl(url);
}

void Utils::Analytics(const std::string& name) {
    GetScene().GetEngine().Analytics().CustomEvent(name);
}

void Utils::Quit() {
    GetScene().GetEngine().Quit();
}

void Utils::WatchReplay() {
    GetScene().GetEngine().WatchReplay();
}

std::string Utils::RateGameAddress() const {
    // Encoding keeps characters such as & in the identifier from being read as the start of
    // another query parameter.
    return StorePageAddress + platform::PercentEncoded(GetScene().GetEngine().ApplicationId());
}

void Utils::RateGame() {
    OpenUrl(RateGameAddress());
}

void Utils::GuiOff() {
    // With hide false at first, the first call gives alpha 0.004 and the next 0.75. White replaces
    // each found graphic's own colour in both directions.
    hide = !hide;
    platform::Color colour{1, 1, 1, hide ? HiddenAlpha : ShownAlpha};
    Recolour<platform::Image>(GetScene(), colour);
    Recolour<platform::RawImage>(GetScene(), colour);
    Recolour<platform::Text>(GetScene(), colour);
}

void Utils::ShowAds(int num) {
    if (ads::AdsManager* manager = ads::AdsManager::Instance())
        manager->ShowAds(num);
}

void Utils::ShowAdsReward(int num) {
    if (ads::AdsManager* manager = ads::AdsManager::Instance())
        manager->ShowAdsReward(num);
}

void Utils::DescribeOperations(platform::OperationList<Utils>& operations) {
    operations.Operation("LoadScene", &Utils::LoadScene)
        .Operation("TimeScale", &Utils::TimeScale)
        .Operation("OpenUrl", &Utils::OpenUrl)
        .Operation("Analytics", &Utils::Analytics)
        .Operation("Quit", &Utils::Quit)
        .Operation("WatchReplay", &Utils::WatchReplay)
        .Operation("RateGame", &Utils::RateGame)
        .Operation("GuiOff", &Utils::GuiOff)
        .Operation("ShowAds", &Utils::ShowAds)
        .Operation("ShowAdsReward", &Utils::ShowAdsReward)
        .Operation("SetStatus", &Utils::SetStatus)
        .Operation("SignOut", &Utils::SignOut)
        .Operation("OpenAchiv", &Utils::OpenAchiv)
        .Operation("OpenLeadBoard", &Utils::OpenLeadBoard)
        .Operation("HideTutorial", &Utils::HideTutorial)
        .Operation("ShowTutorial", &Utils::ShowTutorial)
        .Operation("HideGarageTutorial", &Utils::HideGarageTutorial)
        .Operation("ShowGarageTutorial", &Utils::ShowGarageTutorial);
}

}  // namespace crumple::shell
