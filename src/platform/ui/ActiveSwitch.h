#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"

namespace crumple::platform {

/// Lets a control show or hide this object: a panel's close button, a tab.
class ActiveSwitch : public Component {
public:
    void SetActive(bool active) { Object().SetActive(active); }

    static void DescribeOperations(OperationList<ActiveSwitch>& operations) {
        operations.Operation("SetActive", &ActiveSwitch::SetActive);
    }
};

}  // namespace crumple::platform
