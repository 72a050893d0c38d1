/*
 * Looks up an object by its '/' path, one name per tree level: each match hands its children to
 * the next step.
 */
#include "platform/scene/SceneData.h"

namespace crumple::platform {

namespace {

const ObjectData* FindChild(const std::vector<ObjectData>& list, std::string_view name) {
    for (const auto& o : list) {
        if (o.name == name)
            return &o;
    }
    return nullptr;
}

}  // namespace

const ObjectData* SceneData::Resolve(std::string_view path) const {
    const std::vector<ObjectData>* level = &roots;
    const ObjectData* found = nullptr;
    while (true) {
        auto slash = path.find('/');
        // The first sibling of that name wins, even if only a later one has the rest of the path.
        found = FindChild(*level, path.substr(0, slash));
        if (!found || slash == std::string_view::npos)
            return found;
        level = &found->children;
        path = path.substr(slash + 1);
    }
}

}  // namespace crumple::platform
