/*
 * Searches an object tree depth first for a component by its type, or level by level for an object
 * by its path; the pointers returned point into the tree and last only while its vectors stay
 * unchanged.
 */
#include "platform/scene/SceneData.h"

#include "platform/scene/ComponentRegistry.h"

namespace crumple::platform {

namespace {

const ObjectData* FindChild(const std::vector<ObjectData>& list, std::string_view name) {
    for (const auto& o : list) {
        if (o.name == name)
            return &o;
    }
    return nullptr;
}

// An object's own components come before its children's, and a child's whole subtree before the
// next child.
const ComponentData* FindIn(const ObjectData& object, bool (*matches)(const Component&)) {
    for (const auto& c : object.components) {
        if (matches(*c.type->prototype))
            return &c;
    }
    for (const auto& child : object.children) {
        if (const ComponentData* found = FindIn(child, matches))
            return found;
    }
    return nullptr;
}

}  // namespace

const ComponentData* SceneData::FindComponent(bool (*matches)(const Component&)) const {
    for (const auto& root : roots) {
        if (const ComponentData* found = FindIn(root, matches))
            return found;
    }
    return nullptr;
}

const ObjectData* SceneData::Resolve(std::string_view path) const {
    const std::vector<ObjectData>* level = &roots;
    const ObjectData* found = nullptr;
    while (true) {
        auto slash = path.find('/');
        found = FindChild(*level, path.substr(0, slash));
        if (!found || slash == std::string_view::npos)
            return found;
        // For "Car/Body", the first round finds Car among the roots and the second seeks "Body"
        // among Car's children; of siblings with one name, only the first is followed.
        level = &found->children;
        path = path.substr(slash + 1);
    }
}

}  // namespace crumple::platform
