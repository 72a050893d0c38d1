#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/OperationList.h"

namespace crumple::platform {

/// One field of a component type as data files see it.
class FieldInfo {
public:
    explicit FieldInfo(std::string fieldName) : name(std::move(fieldName)) {}
    virtual ~FieldInfo() = default;
    virtual void Check(const nlohmann::json& value, const CheckContext& ctx) const = 0;
    virtual void Apply(const nlohmann::json& value, Component& target,
                       const ApplyContext& ctx) const = 0;
    const std::string name;
};

/// A component type that data files may name.
struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    /// A default instance that answers type questions ("is it a Collider?") while files are
    /// checked, before anything is built.
    std::unique_ptr<Component> prototype;
    std::vector<std::unique_ptr<FieldInfo>> fields;
    /// What interface controls may call on it (see OperationList).
    std::vector<OperationInfo> operations;

    const FieldInfo* Field(std::string_view fieldName) const;
    const OperationInfo* Operation(std::string_view operationName) const;
};

/// Collects the fields a component type shows to data files; each type lists them once in a
/// static `DescribeFields(FieldList<T>&)`.
template <class T>
class FieldList {
public:
    explicit FieldList(ComponentType& type) : type_(type) {}

    template <class Owner, class V>
    requires std::is_base_of_v<Owner, T> FieldList& Field(const char* name, V Owner::*member) {
        type_.fields.push_back(std::make_unique<Typed<Owner, V>>(name, member));
        return *this;
    }

private:
    template <class Owner, class V>
    class Typed final : public FieldInfo {
    public:
        Typed(const char* fieldName, V Owner::*member) : FieldInfo(fieldName), member_(member) {}
        void Check(const nlohmann::json& value, const CheckContext& ctx) const override {
            FieldCodec<V>::Check(value, ctx);
        }
        void Apply(const nlohmann::json& value, Component& target,
                   const ApplyContext& ctx) const override {
            FieldCodec<V>::Apply(value, static_cast<T&>(target).*member_, ctx);
        }

    private:
        V Owner::*member_;
    };
    ComponentType& type_;
};

/// The component types that scene and template files may name.
class ComponentRegistry {
public:
    template <class T>
    void Register(std::string name) {
        auto type = std::make_unique<ComponentType>();
        type->name = name;
        type->create = [] { return std::make_unique<T>(); };
        type->prototype = std::make_unique<T>();
        FieldList<T> fields(*type);
        if constexpr (requires { T::DescribeFields(fields); })
            T::DescribeFields(fields);
        OperationList<T> operations(type->operations);
        if constexpr (requires { T::DescribeOperations(operations); })
            T::DescribeOperations(operations);
        types_[std::move(name)] = std::move(type);
    }

    const ComponentType* Find(std::string_view name) const;

private:
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> types_;
};

}  // namespace crumple::platform
