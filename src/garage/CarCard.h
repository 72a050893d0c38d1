#pragma once

#include <string>

#include "garage/CarFigures.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Template.h"

namespace crumple::garage {

/// What the garage tells of one of its cars: its name, and the arena template it is driven as,
/// whose figures fill the garage's bars. Sits on the garage car beside its CarLocked.
class CarCard : public platform::Component {
public:
    std::string carName;
    platform::TemplateRef carTemplate;  ///< the same model in the arena's list of cars

    /// The name as titles write it ("SEDAN").
    std::string Title() const;
    /// The template's figures; checked when the scene loads, so this does not throw.
    CarFigures Figures() const;

    static void DescribeFields(platform::FieldList<CarCard>& fields);
    /// The template must give every figure the garage shows.
    static void CheckData(const nlohmann::json& fields, const platform::CheckContext& ctx);
};

}  // namespace crumple::garage
