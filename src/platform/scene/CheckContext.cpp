/*
 * Ties errors and lookups to a place in a file: nested contexts extend the path, Fail reports it.
 */
#include "platform/scene/CheckContext.h"

#include "platform/scene/SceneData.h"
#include "platform/scene/SceneObject.h"

namespace crumple::platform {

void CheckContext::Fail(const std::string& reason) const {
    throw DataError(data_.file, path_, reason);
}

CheckContext CheckContext::At(std::string_view key) const {
    // From "/a", the key "b" gives "/a/b"; this context stays unchanged.
    return CheckContext(data_, registry_, assets_, path_ + "/" + std::string(key));
}

SceneObject* ApplyContext::Resolve(std::string_view path) const {
    return FindByPath(roots_, path);
}

}  // namespace crumple::platform
