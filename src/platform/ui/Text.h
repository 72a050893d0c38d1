#pragma once

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/UiCodecs.h"

namespace crumple::platform {

/// The interface's two faces, from Debian's fonts-dejavu-core, shipped in the asset folder.
enum class FontFace { Regular, Bold };

/// Where the text sits in its rectangle.
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// The TrueType file of a face, relative to the asset folder, for the drawing backend.
const char* FontFile(FontFace face);

/// A line of on-screen text. Holds what the interface shows; the drawing backend draws it.
class Text : public Graphic {
public:
    std::string text;
    FontFace font = FontFace::Regular;
    float fontSize = 24;  ///< reference pixels; the canvas scales it with everything else
    TextAlignment alignment = TextAlignment::MiddleCenter;
    float outlineWidth = 0;  ///< reference pixels; 0 draws no outline
    Color outlineColor = {0, 0, 0, 1};

    /// Horizontal and vertical placement, each 0 (left, top), 0.5 or 1 (right, bottom).
    float HorizontalAlign() const;
    float VerticalAlign() const;

    static void DescribeFields(FieldList<Text>& fields);
};

template <>
struct FieldCodec<FontFace> {
    static constexpr const char* Names[] = {"DejaVu Sans", "DejaVu Sans Bold"};
    static void Check(const nlohmann::json& v, const CheckContext& ctx) {
        NamedEnumCodec<FontFace, 2>::Check(v, ctx, Names);
    }
    static void Apply(const nlohmann::json& v, FontFace& out, const ApplyContext&) {
        NamedEnumCodec<FontFace, 2>::Apply(v, out, Names);
    }
};

template <>
struct FieldCodec<TextAlignment> {
    static constexpr const char* Names[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                            "MiddleLeft", "MiddleCenter", "MiddleRight",
                                            "LowerLeft",  "LowerCenter",  "LowerRight"};
    static void Check(const nlohmann::json& v, const CheckContext& ctx) {
        NamedEnumCodec<TextAlignment, 9>::Check(v, ctx, Names);
    }
    static void Apply(const nlohmann::json& v, TextAlignment& out, const ApplyContext&) {
        NamedEnumCodec<TextAlignment, 9>::Apply(v, out, Names);
    }
};

}  // namespace crumple::platform
