#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <variant>

#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace crumple::platform {

/// What an operation that interface controls may call takes: nothing or one plain value.
enum class ArgumentKind { None, Int, Float, Bool, Text, Object };

/// The argument a binding passes; its alternative matches the operation's ArgumentKind.
using OperationArgument =
    std::variant<std::monostate, int, float, bool, std::string, Ref<SceneObject>>;

/// One public operation of a component type that scene data may bind a control to.
struct OperationInfo {
    std::string name;
    ArgumentKind argument = ArgumentKind::None;
    /// Calls the operation on a component of the type; the argument was checked at load.
    std::function<void(Component&, const OperationArgument&)> invoke;
};

const char* ArgumentKindName(ArgumentKind kind);

namespace detail {

template <class A>
struct ArgumentTraits;
template <>
struct ArgumentTraits<int> {
    static constexpr ArgumentKind Kind = ArgumentKind::Int;
    static int Get(const OperationArgument& a) { return std::get<int>(a); }
};
template <>
struct ArgumentTraits<float> {
    static constexpr ArgumentKind Kind = ArgumentKind::Float;
    static float Get(const OperationArgument& a) { return std::get<float>(a); }
};
template <>
struct ArgumentTraits<bool> {
    static constexpr ArgumentKind Kind = ArgumentKind::Bool;
    static bool Get(const OperationArgument& a) { return std::get<bool>(a); }
};
template <>
struct ArgumentTraits<std::string> {
    static constexpr ArgumentKind Kind = ArgumentKind::Text;
    static const std::string& Get(const OperationArgument& a) { return std::get<std::string>(a); }
};
template <>
struct ArgumentTraits<SceneObject*> {
    static constexpr ArgumentKind Kind = ArgumentKind::Object;
    static SceneObject* Get(const OperationArgument& a) {
        return std::get<Ref<SceneObject>>(a).Get();
    }
};

}  // namespace detail

/// Collects the operations a component type offers to interface controls; each type lists them
/// once in a static `DescribeOperations(OperationList<T>&)`, beside its `DescribeFields`.
template <class T>
class OperationList {
public:
    explicit OperationList(std::vector<OperationInfo>& out) : out_(out) {}

    template <class Owner, class R>
    requires std::is_base_of_v<Owner, T> OperationList& Operation(const char* name,
                                                                  R (Owner::*op)()) {
        out_.push_back({name, ArgumentKind::None, [op](Component& c, const OperationArgument&) {
                            (static_cast<T&>(c).*op)();
                        }});
        return *this;
    }

    template <class Owner, class R, class A>
    requires std::is_base_of_v<Owner, T> OperationList& Operation(const char* name,
                                                                  R (Owner::*op)(A)) {
        using Traits = detail::ArgumentTraits<std::remove_cvref_t<A>>;
        out_.push_back({name, Traits::Kind, [op](Component& c, const OperationArgument& a) {
                            (static_cast<T&>(c).*op)(Traits::Get(a));
                        }});
        return *this;
    }

private:
    std::vector<OperationInfo>& out_;
};

}  // namespace crumple::platform
