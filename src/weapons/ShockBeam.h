#pragma once

#include "platform/scene/Component.h"

namespace crumple::weapons {

/// The stun beam's trigger: the first car whose main collider enters it is stopped, and the
/// beam stops no other car after that.
class ShockBeam : public platform::Component {
public:
    static constexpr const char* MainColliderTag = "MainCollider";

    void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace crumple::weapons
