/*
 * Runs a timer that, when due, collects the free spawn points and has a random one make a pickup.
 * The points are listed once in OnCreate, so a point added or enabled later is not used, while
 * whether each is free is asked anew at every attempt.
 */
#include "pickups/PickUpSpawner.h"

#include "pickups/CollectionExtension.h"
#include "pickups/PickUpSpawnPoint.h"
#include "platform/core/GameTime.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"

namespace crumple::pickups {

void PickUpSpawner::OnCreate() {
    boosterSpawnPoints.clear();
    for (PickUpSpawnPoint* point : GetScene().FindObjectsOfType<PickUpSpawnPoint>()) {
        if (point->IsEnabled())
            boosterSpawnPoints.emplace_back(point);
    }
    freePoints.clear();
    // Room for every point up front, so refilling the list during play does not allocate.
    freePoints.reserve(boosterSpawnPoints.size() + 1);
}

void PickUpSpawner::OnFrame() {
    double now = GetScene().Time().TimeSinceSceneLoad();
    // With nextSpawnTime at 0, the first attempt comes as soon as the clock is above zero.
    if (now <= nextSpawnTime)
        return;
    // The next attempt is due one period on whether or not this one finds a point.
    nextSpawnTime = static_cast<float>(now) + spawnPeriod;
    if (!boosterStyle)
        return;
    if (PickUpSpawnPoint* point = ChooseFreePoint())
        point->Spawn(*boosterStyle);
}

PickUpSpawnPoint* PickUpSpawner::ChooseFreePoint() {
    freePoints.clear();
    for (const auto& point : boosterSpawnPoints) {
        // The reference is tested first because a point may have been destroyed since OnCreate.
        if (point && point->IsEmpty())
            freePoints.push_back(point);
    }
    if (freePoints.empty())
        return nullptr;
    return CollectionExtension::GetRandom(freePoints, GetScene().GetRandom()).Get();
}

void PickUpSpawner::DescribeFields(platform::FieldList<PickUpSpawner>& fields) {
    fields.Field("spawnPeriod", &PickUpSpawner::spawnPeriod)
        .Above(0)
        .Field("boosterStyle", &PickUpSpawner::boosterStyle)
        .Required();
}

}  // namespace crumple::pickups
