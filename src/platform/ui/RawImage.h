#pragma once

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"

namespace crumple::platform {

/// A texture shown as it is, stretched over the object's rectangle: a video frame, a render
/// of a car. `uvRect` picks the part of the texture (0 to 1 each way).
class RawImage : public Graphic {
public:
    std::string texture;  ///< texture asset name, or the name a renderer publishes a target under
    Rect uvRect = {0, 0, 1, 1};

    static void DescribeFields(FieldList<RawImage>& fields);
};

}  // namespace crumple::platform
