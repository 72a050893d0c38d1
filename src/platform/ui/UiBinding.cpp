/*
 * Lets scene data name an operation to call on a component. Check tests the JSON against the
 * scene's objects and the registered component types, Apply copies it into a UiBinding, and Invoke
 * looks the operation up by name and calls it. Apply reads the fields without testing them, so
 * Check must have passed first.
 */
#include "platform/ui/UiBinding.h"

#include <typeinfo>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneData.h"

namespace crumple::platform {

namespace {

const ComponentType& CheckComponentOn(const ObjectData& object, const std::string& typeName,
                                      const CheckContext& ctx) {
    const ComponentType* type = ctx.Registry().Find(typeName);
    // Fail must not return: the dereferences below and the end of the function, which has no
    // return statement, rely on it.
    if (!type)
        ctx.Fail("unknown component type '" + typeName + "'");
    for (const auto& c : object.components) {
        if (c.type == type)
            return *type;
    }
    ctx.Fail("'" + object.name + "' has no " + typeName);
}

// `v` is null when the binding has no "argument" key. An operation without an argument accepts
// that or a written null; the other kinds need a value.
void CheckArgument(const nlohmann::json* v, ArgumentKind kind, const CheckContext& ctx) {
    bool fits = false;
    switch (kind) {
        case ArgumentKind::None:
            fits = v == nullptr || v->is_null();
            break;
        case ArgumentKind::Int:
            // A JSON 4.0 is not an integer, so it fails here, while Float below accepts both 4 and
            // 4.0.
            fits = v && v->is_number_integer();
            break;
        case ArgumentKind::Float:
            fits = v && v->is_number();
            break;
        case ArgumentKind::Bool:
            fits = v && v->is_boolean();
            break;
        case ArgumentKind::Text:
            fits = v && v->is_string();
            break;
        case ArgumentKind::Object:
            if (v && v->is_string()) {
                // The path check does its own failing, so a text that gets past it fits.
                CheckObjectPath(*v, ctx);
                fits = true;
            }
            break;
    }
    if (!fits)
        ctx.Fail(std::string("the operation takes ") + ArgumentKindName(kind));
    // An Int fits only when a value is present, so `v` can be dereferenced here.
    if (kind == ArgumentKind::Int)
        FieldCodec<int>::Check(*v, ctx);
}

}  // namespace

void FieldCodec<UiBinding>::Check(const nlohmann::json& v, const CheckContext& ctx) {
    if (v.is_null())
        return;
    if (!v.is_object())
        ctx.Fail(
            "expected a binding {\"target\", \"component\", \"operation\", \"argument\"}, "
            "or null");
    for (const auto& [key, value] : v.items()) {
        // Without this a misspelt "argument" would pass unnoticed for an operation that takes
        // none.
        if (key != "target" && key != "component" && key != "operation" && key != "argument")
            ctx.At(key).Fail("unknown binding field '" + key + "'");
    }
    for (const char* key : {"target", "component", "operation"}) {
        if (!v.contains(key) || !v[key].is_string())
            ctx.At(key).Fail(std::string("a binding needs a \"") + key + "\" text");
    }
    const ObjectData& object = CheckObjectPath(v["target"], ctx.At("target"));
    const ComponentType& type =
        CheckComponentOn(object, v["component"].get<std::string>(), ctx.At("component"));
    const std::string name = v["operation"].get<std::string>();
    const OperationInfo* op = type.Operation(name);
    if (!op)
        ctx.At("operation").Fail(type.name + " has no operation '" + name + "'");
    // A null pointer stands for the absent key, because reading a missing key of a const JSON
    // object is undefined.
    CheckArgument(v.contains("argument") ? &v["argument"] : nullptr, op->argument,
                  ctx.At("argument"));
}

void FieldCodec<UiBinding>::Apply(const nlohmann::json& v, UiBinding& out,
                                  const ApplyContext& ctx) {
    // Cleared first, so that null unbinds and nothing of an earlier binding stays behind.
    out = {};
    if (v.is_null())
        return;
    out.target = ctx.Resolve(v["target"].get<std::string>());
    out.component = v["component"].get<std::string>();
    out.operation = v["operation"].get<std::string>();
    // The integer test must come before the number test, which is true for integers too: otherwise
    // a 4 would be stored as a float and reach an Int operation in the wrong type.
    const nlohmann::json* a = v.contains("argument") ? &v["argument"] : nullptr;
    if (!a || a->is_null())
        out.argument = std::monostate{};
    else if (a->is_boolean())
        out.argument = a->get<bool>();
    else if (a->is_number_integer())
        out.argument = a->get<int>();
    else if (a->is_number())
        out.argument = a->get<float>();
    else {
        out.argument = a->get<std::string>();
        // Whether the text is a path is known only to the operation; resolving it now, within
        // this file's objects, keeps paths in templates relative to their clone.
        out.objectArgument = ctx.Resolve(a->get<std::string>());
    }
}

void UiBinding::Invoke() const {
    SceneObject* object = target.Get();
    if (!object || operation.empty())
        return;
    const ComponentType* type = object->GetScene().GetEngine().Registry().Find(component);
    const OperationInfo* op = type ? type->Operation(operation) : nullptr;
    if (!op)
        return;
    // The registry's prototype supplies the exact class to look for. typeid compares dynamic
    // types, so a component of a class derived from it does not match.
    const Component& prototype = *type->prototype;
    for (const auto& c : object->Components()) {
        const Component& candidate = *c;
        if (typeid(candidate) != typeid(prototype))
            continue;
        // Data stores the argument by its JSON kind; hand it over as the operation's own type.
        OperationArgument arg = argument;
        // A 4 written for a Float operation was stored as an int and becomes 4.0f here.
        if (op->argument == ArgumentKind::Float && std::holds_alternative<int>(arg))
            arg = static_cast<float>(std::get<int>(arg));
        if (op->argument == ArgumentKind::Object)
            arg = objectArgument;
        // Only the first matching component is called, even when the object carries several of the
        // type.
        op->invoke(*c, arg);
        return;
    }
}

}  // namespace crumple::platform
