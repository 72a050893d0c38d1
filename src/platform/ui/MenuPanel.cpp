/*
 * Registers the panel's two button references under the names by which the field system knows
 * them.
 */
#include "platform/ui/MenuPanel.h"

#include "platform/scene/FieldCodec.h"
#include "platform/ui/Button.h"

namespace crumple::platform {

void MenuPanel::DescribeFields(FieldList<MenuPanel>& fields) {
    fields.Field("firstSelected", &MenuPanel::firstSelected)
        .Field("backButton", &MenuPanel::backButton);
}

}  // namespace crumple::platform
