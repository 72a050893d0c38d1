#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/CheckContext.h"
#include "platform/scene/FieldCodecFwd.h"
#include "platform/scene/OperationList.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace crumple::platform {

/// What a control calls: a public operation of a component on an object of the same scene,
/// with at most one argument. Written in scene data as
/// {"target": "Hud/Controls", "component": "UseBoosterUI", "operation": "Use", "argument": 4};
/// the operation and the type of its argument are checked when the scene loads.
class UiBinding {
public:
    /// Calls the operation; does nothing when unbound or when its object or component is gone.
    void Invoke() const;
    bool IsBound() const { return !operation.empty(); }

    Ref<SceneObject> target;
    std::string component;
    std::string operation;
    OperationArgument
        argument;  ///< as written: nothing, a bool, a whole number, a number or a text
    Ref<SceneObject> objectArgument;  ///< the object a text argument names, if it names one
};

template <>
struct FieldCodec<UiBinding> {
    static void Check(const nlohmann::json& v, const CheckContext& ctx);
    static void Apply(const nlohmann::json& v, UiBinding& out, const ApplyContext& ctx);
};

}  // namespace crumple::platform
