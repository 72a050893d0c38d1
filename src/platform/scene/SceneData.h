#pragma once

#include <memory>
#include <string>
#include <vector>

// ComponentData keeps its fields by value, so it needs the complete json type.
#include <nlohmann/json.hpp>

#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"

namespace crumple::platform {

class Component;
struct ComponentType;

struct ComponentData {
    const ComponentType* type = nullptr;
    bool enabled = true;
    nlohmann::json fields;  ///< the component's JSON object, checked against its type
    std::string jsonPath;
};

struct ObjectData {
    std::string name;
    std::string tag;
    int layer = 0;
    bool active = true;
    Vec3 position = Vec3::Zero();
    Quat rotation = Quat::Identity();
    Vec3 scale = Vec3::One();
    std::vector<ComponentData> components;
    std::vector<ObjectData> children;
    std::string jsonPath;
};

/// The checked content of a scene or template file: a tree of objects with their components.
/// Every reference in it has been resolved once, so building it cannot fail.
struct SceneData {
    std::string file;  ///< the file it came from, for messages
    std::vector<ObjectData> roots;

    /// The object a '/' path names, starting with a root's name; null when there is none.
    const ObjectData* Resolve(std::string_view path) const;
    /// The first component, in file order, whose type `matches` (given its prototype); null when
    /// there is none.
    const ComponentData* FindComponent(bool (*matches)(const Component&)) const;
};

}  // namespace crumple::platform
