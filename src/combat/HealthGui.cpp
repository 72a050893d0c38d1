/*
 * Makes the bar a required field, as SetHealth writes through it directly.
 */
#include "combat/HealthGui.h"

#include "platform/scene/FieldCodec.h"

namespace crumple::combat {

void HealthGui::DescribeFields(platform::FieldList<HealthGui>& fields) {
    fields.Field("healthBar", &HealthGui::healthBar).Required();
}

}  // namespace crumple::combat
