#include "platform/scene/CheckContext.h"

#include "platform/scene/SceneData.h"
#include "platform/scene/SceneObject.h"

namespace crumple::platform {

void CheckContext::Fail(const std::string& reason) const {
    throw DataError(data_.file, path_, reason);
}

CheckContext CheckContext::At(std::string_view key) const {
    return CheckContext(data_, registry_, assets_, path_ + "/" + std::string(key));
}

SceneObject* ApplyContext::Resolve(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (SceneObject* root : roots_) {
        if (root->name != rootName)
            continue;
        if (slash == std::string_view::npos)
            return root;
        Transform* t = root->GetTransform().Find(path.substr(slash + 1));
        return t ? &t->Object() : nullptr;
    }
    return nullptr;
}

}  // namespace crumple::platform
