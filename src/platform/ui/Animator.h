#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace crumple::platform {

/// Plays an interface animation of its object (a pop-in, a flash). The renderer animates the
/// state last asked for.
class Animator : public Component {
public:
    std::string defaultState = "Show";

    /// Restarts the animation `state` (the default one when empty).
    void Play(const std::string& state = {}) {
        currentState = state.empty() ? defaultState : state;
        ++playCount;
    }

    std::string currentState;
    int playCount = 0;  ///< how often Play was called, so a backend notices restarts

    static void DescribeFields(FieldList<Animator>& fields) {
        fields.Field("defaultState", &Animator::defaultState);
    }
};

}  // namespace crumple::platform
