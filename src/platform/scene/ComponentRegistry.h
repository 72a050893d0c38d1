#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/CheckContext.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldCodecFwd.h"
#include "platform/scene/OperationList.h"

namespace crumple::platform {

/// A further rule for a field's value (or for each entry, when the value is an array); fails
/// through the context.
using FieldRule = std::function<void(const nlohmann::json& value, const CheckContext& ctx)>;

/// What a field's value must satisfy beyond its type, for the values the game uses without a
/// test of its own.
struct FieldLimits {
    /// The field must be given and not null, nor may any entry of an array be null.
    bool required = false;
    /// Bounds of every number in the value (each entry of an array, each of [x, y, z]).
    std::optional<double> min;
    std::optional<double> max;
    bool minExclusive = false;
    std::vector<FieldRule> rules;
};

/// One field of a component type as data files see it.
class FieldInfo {
public:
    explicit FieldInfo(std::string fieldName) : name(std::move(fieldName)) {}
    virtual ~FieldInfo() = default;
    /// The value's type and then its limits.
    void CheckValue(const nlohmann::json& value, const CheckContext& ctx) const;
    virtual void Apply(const nlohmann::json& value, Component& target,
                       const ApplyContext& ctx) const = 0;
    const std::string name;
    FieldLimits limits;

private:
    virtual void Check(const nlohmann::json& value, const CheckContext& ctx) const = 0;
    void CheckBounds(const nlohmann::json& value, const CheckContext& ctx) const;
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
    /// Rules between fields, given the component's whole JSON object once each field is known
    /// to be valid; from the type's static `CheckData(json, CheckContext)`, when it has one.
    FieldRule checkData;
    /// Rules between the component and the rest of its file, given its JSON object once every
    /// field of the file is known to be valid; from the type's static
    /// `CheckScene(json, CheckContext)`, when it has one.
    FieldRule checkScene;

    const FieldInfo* Field(std::string_view fieldName) const;
    const OperationInfo* Operation(std::string_view operationName) const;
};

/// Collects the fields a component type shows to data files; each type lists them once in a
/// static `DescribeFields(FieldList<T>&)`.
/// Its typed fields read values through FieldCodec, so the file that defines DescribeFields
/// includes platform/scene/FieldCodec.h.
template <class T>
class FieldList {
public:
    explicit FieldList(ComponentType& type) : type_(type) {}

    template <class Owner, class V>
    requires std::is_base_of_v<Owner, T> FieldList& Field(const char* name, V Owner::*member) {
        type_.fields.push_back(std::make_unique<Typed<Owner, V>>(name, member));
        return *this;
    }

    /// The last field must be set (for arrays: every entry).
    FieldList& Required() {
        Last().required = true;
        return *this;
    }
    /// Every number of the last field is at least `min`.
    FieldList& Min(double min) {
        Last().min = min;
        return *this;
    }
    /// Every number of the last field is greater than `min`.
    FieldList& Above(double min) {
        Last().min = min;
        Last().minExclusive = true;
        return *this;
    }
    /// Every number of the last field is at most `max`.
    FieldList& Max(double max) {
        Last().max = max;
        return *this;
    }
    /// Every number of the last field lies from `min` to `max`.
    FieldList& Range(double min, double max) {
        Last().min = min;
        Last().max = max;
        return *this;
    }
    /// The last field's value, or each of its entries, also passes `rule`.
    FieldList& Rule(FieldRule rule) {
        Last().rules.push_back(std::move(rule));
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
    FieldLimits& Last() { return type_.fields.back()->limits; }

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
        if constexpr (requires { &T::CheckData; })
            type->checkData = &T::CheckData;
        if constexpr (requires { &T::CheckScene; })
            type->checkScene = &T::CheckScene;
        types_[std::move(name)] = std::move(type);
    }

    const ComponentType* Find(std::string_view name) const;

private:
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> types_;
};

}  // namespace crumple::platform
