#include "platform/scene/ComponentRegistry.h"

namespace crumple::platform {

const FieldInfo* ComponentType::Field(std::string_view fieldName) const {
    for (const auto& f : fields) {
        if (f->name == fieldName)
            return f.get();
    }
    return nullptr;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

}  // namespace crumple::platform
