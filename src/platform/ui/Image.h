#pragma once

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UiCodecs.h"

namespace crumple::platform {

/// How an image shows only part of itself: bars fill along an axis, cooldown dials sweep.
enum class FillMethod { None, Horizontal, Vertical, Radial };

/// An interface image: a sprite from the assets (or a plain rectangle when none is named),
/// tinted by its colour and shown up to `fillAmount`.
class Image : public Graphic {
public:
    std::string sprite;  ///< image asset name; empty draws the tint as a flat rectangle
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Fills from the far end instead: right to left, top to bottom, anticlockwise.
    bool fillReversed = false;
    UnitFloat fillAmount = 1;  ///< 0 to 1; values outside are clamped when written

    /// The part of `full` a horizontal or vertical fill shows (all of it for the other methods).
    Rect FilledRect(const Rect& full) const;
    /// The swept angle of a radial fill, clockwise from twelve o'clock (degrees).
    float FillDegrees() const { return fillMethod == FillMethod::Radial ? 360 * fillAmount : 360; }

    static void DescribeFields(FieldList<Image>& fields);
};

template <>
struct FieldCodec<FillMethod> {
    static constexpr const char* Names[] = {"None", "Horizontal", "Vertical", "Radial"};
    static void Check(const nlohmann::json& v, const CheckContext& ctx) {
        NamedEnumCodec<FillMethod, 4>::Check(v, ctx, Names);
    }
    static void Apply(const nlohmann::json& v, FillMethod& out, const ApplyContext&) {
        NamedEnumCodec<FillMethod, 4>::Apply(v, out, Names);
    }
};

}  // namespace crumple::platform
