#include "shell/Utils.h"

#include "ads/AdsManager.h"
#include "platform/core/GameTime.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace crumple::shell {

void Utils::LoadScene(const std::string& name) {
    TimeScale(1);
    StartRoutine(ChangeScene(name));
}

platform::Routine Utils::ChangeScene(std::string name) {
    co_await platform::WaitSeconds{SceneChangeDelay};
    GetScene().GetEngine().LoadScene(name);
}

void Utils::TimeScale(float scale) {
    GetScene().Time().timeScale = scale;
}

void Utils::ShowAdsReward(int num) {
    if (ads::AdsManager* manager = ads::AdsManager::Instance())
        manager->ShowAdsReward(num);
}

void Utils::DescribeOperations(platform::OperationList<Utils>& operations) {
    operations.Operation("LoadScene", &Utils::LoadScene)
        .Operation("TimeScale", &Utils::TimeScale)
        .Operation("ShowAdsReward", &Utils::ShowAdsReward);
}

}  // namespace crumple::shell
