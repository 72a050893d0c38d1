#include "platform/scene/ComponentRegistry.h"

namespace crumple::platform {

const FieldInfo* ComponentType::Field(std::string_view fieldName) const {
    for (const auto& f : fields) {
        if (f->name == fieldName)
            return f.get();
    }
    return nullptr;
}

const OperationInfo* ComponentType::Operation(std::string_view operationName) const {
    for (const auto& op : operations) {
        if (op.name == operationName)
            return &op;
    }
    return nullptr;
}

const char* ArgumentKindName(ArgumentKind kind) {
    switch (kind) {
        case ArgumentKind::None:
            return "no argument";
        case ArgumentKind::Int:
            return "a whole number";
        case ArgumentKind::Float:
            return "a number";
        case ArgumentKind::Bool:
            return "true or false";
        case ArgumentKind::Text:
            return "a text";
        case ArgumentKind::Object:
            return "an object path";
    }
    return "?";
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

}  // namespace crumple::platform
