/*
 * Turns lists of layer numbers into bit masks, in code and from JSON. A mask read from JSON is
 * either an integer taken as the bits themselves or an array whose numbers set one bit each. Apply
 * has no range tests, so a value must have passed Check first.
 */
#include "platform/physics/LayerMask.h"

#include "platform/scene/FieldCodec.h"
#include "platform/scene/JsonNumber.h"

namespace crumple::platform {

LayerMask LayerMask::Of(std::initializer_list<int> layers) {
    LayerMask mask{0};
    for (int layer : layers) {
        // Numbers outside 0 to 31 are dropped silently; a shift by 32 or more would be undefined.
        if (layer >= 0 && layer < 32)
            mask.bits |= 1u << static_cast<unsigned>(layer);
    }
    return mask;
}

void FieldCodec<LayerMask>::Check(const nlohmann::json& v, const CheckContext& ctx) {
    if (v.is_number_integer()) {
        std::optional<long long> n = WholeNumber(v);
        if (!n || *n < 0 || *n > 0xffffffffll)
            ctx.Fail("a layer mask is 0 to 4294967295");
        return;
    }
    if (!v.is_array())
        ctx.Fail("expected an array of layer numbers or an integer bit mask");
    for (std::size_t i = 0; i < v.size(); ++i) {
        std::optional<long long> layer = WholeNumber(v[i]);
        if (!layer || *layer < 0 || *layer > 31)
            ctx.At(std::to_string(i)).Fail("expected a layer number, 0 to 31");
    }
}

void FieldCodec<LayerMask>::Apply(const nlohmann::json& v, LayerMask& out, const ApplyContext&) {
    if (v.is_number_integer()) {
        out.bits = static_cast<std::uint32_t>(v.get<long long>());
        return;
    }
    out.bits = 0;
    // [8, 9] gives 0x100 | 0x200 = 0x300, and an empty array gives no layers at all.
    for (const auto& layer : v)
        out.bits |= 1u << static_cast<unsigned>(layer.get<int>());
}

}  // namespace crumple::platform
