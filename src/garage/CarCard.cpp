/*
 * Turns a garage car's data into an upper-case title and the figures of its arena template.
 * CheckData reads the template through the same ReadCarFigures as Figures, so a template lacking a
 * figure is reported against the carTemplate field.
 */
#include "garage/CarCard.h"

#include <cctype>

#include "platform/scene/AssetLibrary.h"
#include "platform/scene/DataError.h"
#include "platform/scene/FieldCodec.h"

namespace crumple::garage {

std::string CarCard::Title() const {
    std::string title = carName;
    for (char& c : title)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return title;
}

CarFigures CarCard::Figures() const {
    return carTemplate ? ReadCarFigures(*carTemplate.data) : CarFigures{};
}

void CarCard::DescribeFields(platform::FieldList<CarCard>& fields) {
    fields.Field("carName", &CarCard::carName)
        .Required()
        .Field("carTemplate", &CarCard::carTemplate)
        .Required();
}

void CarCard::CheckData(const nlohmann::json& fields, const platform::CheckContext& ctx) {
    const std::string name = fields["carTemplate"].get<std::string>();
    try {
        ReadCarFigures(*ctx.Assets().LoadTemplate(name));
    } catch (const platform::DataError& e) {
        ctx.At("carTemplate").Fail("template '" + name + "' cannot be shown: " + e.what());
    }
}

}  // namespace crumple::garage
