#pragma once

#include <vector>

#include "pickups/PickUpStyle.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"

namespace crumple::pickups {

class PickUpSpawnPoint;

/// Puts a pickup of a random kind on a random free spawn point once every `spawnPeriod`
/// seconds, from the first frame of the match; an attempt that finds every point taken is lost.
class PickUpSpawner : public platform::Component {
public:
    float spawnPeriod = 10;  ///< (s) between attempts
    PickUpStyleRef boosterStyle;
    std::vector<platform::Ref<PickUpSpawnPoint>> boosterSpawnPoints;  ///< found when created
    std::vector<platform::Ref<PickUpSpawnPoint>> freePoints;          ///< scratch, reused
    float nextSpawnTime = 0;  ///< (s since the scene was loaded)

    void OnCreate() override;
    void OnFrame() override;

    static void DescribeFields(platform::FieldList<PickUpSpawner>& fields);

private:
    PickUpSpawnPoint* ChooseFreePoint();
};

}  // namespace crumple::pickups
