#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace crumple::platform {

/// A line of on-screen text. Holds what the interface shows; the renderer draws it.
class Text : public Component {
public:
    std::string text;

    static void DescribeFields(FieldList<Text>& fields) { fields.Field("text", &Text::text); }
};

}  // namespace crumple::platform
