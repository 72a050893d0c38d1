/*
 * Places a text in its rectangle, picks the font file of a face and lists the text's fields for
 * the scene data.
 */
#include "platform/ui/Text.h"

#include "platform/scene/FieldCodec.h"

namespace crumple::platform {

const char* FontFile(FontFace face) {
    return face == FontFace::Bold ? "fonts/DejaVuSans-Bold.ttf" : "fonts/DejaVuSans.ttf";
}

float Text::HorizontalAlign() const {
    // The alignments run row by row, three to a row, so LowerCenter (7) has column 7 % 3 = 1,
    // hence 0.5, and row 7 / 3 = 2, hence 1.
    return static_cast<float>(static_cast<int>(alignment) % 3) / 2;
}

float Text::VerticalAlign() const {
    return static_cast<float>(static_cast<int>(alignment) / 3) / 2;
}

void Text::DescribeFields(FieldList<Text>& fields) {
    DescribeGraphicFields(fields)
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("outlineWidth", &Text::outlineWidth)
        .Field("outlineColor", &Text::outlineColor);
}

}  // namespace crumple::platform
