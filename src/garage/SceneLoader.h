#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace crumple::garage {

/// Lets a control leave the garage for another scene by name ("Arena"); the change happens at
/// the end of the frame.
class SceneLoader : public platform::Component {
public:
    void LoadScene(const std::string& name) { GetScene().GetEngine().LoadScene(name); }

    static void DescribeOperations(platform::OperationList<SceneLoader>& operations) {
        operations.Operation("LoadScene", &SceneLoader::LoadScene);
    }
};

}  // namespace crumple::garage
