/*
 * Checks JSON values against a field's type and limits, and looks up component types, fields and
 * operations by name. A broken limit leaves through the context's Fail, which does not return, so
 * each later step can rely on the earlier ones. Unknown names give null, and found pointers stay
 * owned by the registry or the type.
 */
#include "platform/scene/ComponentRegistry.h"

#include <nlohmann/json.hpp>
#include <sstream>

namespace crumple::platform {

namespace {

// Stream formatting drops trailing zeros, so a limit of 0.5 reads "0.5" in messages, not
// "0.500000".
std::string Number(double n) {
    std::ostringstream text;
    text << n;
    return text.str();
}

}  // namespace

void FieldInfo::CheckValue(const nlohmann::json& value, const CheckContext& ctx) const {
    if (limits.required && value.is_null())
        ctx.Fail("must be set");
    // The type goes first, so that rules may assume a value of the right shape.
    Check(value, ctx);
    if (value.is_array()) {
        // The JSON's shape decides this, not the field's type: rules on a field written as [x, y,
        // z] see each number in turn. An empty array runs no rules.
        for (std::size_t i = 0; i < value.size(); ++i) {
            CheckContext entry = ctx.At(std::to_string(i));
            if (limits.required && value[i].is_null())
                entry.Fail("must be set");
            for (const auto& rule : limits.rules)
                rule(value[i], entry);
        }
    } else {
        for (const auto& rule : limits.rules)
            rule(value, ctx);
    }
    CheckBounds(value, ctx);
}

void FieldInfo::CheckBounds(const nlohmann::json& value, const CheckContext& ctx) const {
    if (!limits.min && !limits.max)
        return;
    if (value.is_array()) {
        // Recursion reaches numbers at any depth, such as those in a list of [x, y, z], and
        // reports the innermost entry's path.
        for (std::size_t i = 0; i < value.size(); ++i)
            CheckBounds(value[i], ctx.At(std::to_string(i)));
        return;
    }
    // Nulls and texts have no bounds to break; whether they are allowed was settled before.
    if (!value.is_number())
        return;
    double n = value.get<double>();
    // Only the lower bound can be exclusive: Above(0) refuses 0 itself, while Max(5) accepts 5.
    bool low = limits.min && (limits.minExclusive ? n <= *limits.min : n < *limits.min);
    bool high = limits.max && n > *limits.max;
    if (!low && !high)
        return;
    std::string lower;
    if (limits.min) {
        lower = (limits.minExclusive ? "above "
                 : limits.max        ? "from "
                                     : "of at least ") +
                Number(*limits.min);
    }
    std::string upper;
    if (limits.max) {
        upper = (limits.min ? (limits.minExclusive ? " and at most " : " to ") : "of at most ") +
                Number(*limits.max);
    }
    // Range(0, 1) gives "from 0 to 1", Min(0) "of at least 0", and Above(0) with Max(5) "above 0
    // and at most 5".
    ctx.Fail("expected a number " + lower + upper);
}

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
    // Reached only by a kind without a case above; having no default label lets compilers warn
    // about a newly added one.
    return "?";
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = types_.find(name);
    // The type lives until its name is registered again, which destroys the old one.
    return it == types_.end() ? nullptr : it->second.get();
}

}  // namespace crumple::platform
