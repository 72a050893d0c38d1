#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"

namespace crumple::platform {

class Button;

/// A menu or panel that keys and pads can work. While it is the topmost one shown, the menu
/// keys, the d-pad and the left stick move a focus among its own buttons (not those of a panel
/// inside it), confirm presses the focused one and back presses `backButton`. A scene without a
/// shown panel has no focus at all, so the driving HUD keeps its keys.
class MenuPanel : public Component {
public:
    Ref<Button> firstSelected;  ///< focused when the panel shows; empty: its first button
    Ref<Button> backButton;     ///< pressed by back (Escape, the pad's east); empty: back is free

    static void DescribeFields(FieldList<MenuPanel>& fields);
};

}  // namespace crumple::platform
