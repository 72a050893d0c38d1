#pragma once

#include <memory>
#include <string>

namespace crumple::platform {

struct SceneData;

/// A reference to a template file (a car, a pickup, an effect) that can be cloned into a scene.
struct TemplateRef {
    std::string name;  ///< the asset name, such as "templates/cars/Hatchback"
    std::shared_ptr<const SceneData> data;

    explicit operator bool() const { return data != nullptr; }
};

}  // namespace crumple::platform
