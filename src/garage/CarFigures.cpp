/*
 * Reads a car's figures straight from its template data, without instantiating the car, and
 * formats them as text. A table names the component and field behind each figure, and only the
 * template's first root object is searched. A missing or non-numeric field throws a DataError, so
 * a returned result has every figure in the table.
 */
#include "garage/CarFigures.h"

#include <cmath>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/DataError.h"
#include "platform/scene/SceneData.h"

namespace crumple::garage {

namespace {

struct Source {
    const char* component;
    const char* field;
};

// Entry i fills values[i], so the order here decides which figure each number becomes.
constexpr std::array<Source, CarFigures::Count> Sources = {{{"VehicleController", "topSpeed"},
                                                            {"CarHealth", "maxHealth"},
                                                            {"Rigidbody", "mass"},
                                                            {"CarDamage", "collisionDamage"}}};

}  // namespace

CarFigures ReadCarFigures(const platform::SceneData& carTemplate) {
    if (carTemplate.roots.empty())
        throw platform::DataError(carTemplate.file, "", "the car template has no object");
    const platform::ObjectData& root = carTemplate.roots.front();
    CarFigures figures;
    for (std::size_t i = 0; i < Sources.size(); ++i) {
        const Source& s = Sources[i];
        const platform::ComponentData* found = nullptr;
        // The loop runs on after a match, so the last component of that type wins.
        for (const platform::ComponentData& c : root.components) {
            if (c.type && c.type->name == s.component)
                found = &c;
        }
        // The tests must stay in this order: indexing a const JSON object by an absent key is
        // undefined.
        if (!found || !found->fields.contains(s.field) || !found->fields[s.field].is_number())
            throw platform::DataError(carTemplate.file, root.jsonPath,
                                      std::string("the garage shows the car's ") + s.field +
                                          ", but its root object gives no " + s.component +
                                          " with a " + s.field);
        figures.values[i] = found->fields[s.field].get<float>();
    }
    return figures;
}

std::string FigureText(CarFigures::Figure figure, float value) {
    // Rounds to the nearest whole number, halves away from zero: 149.5 shows as 150.
    std::string number = std::to_string(std::lround(value));
    switch (figure) {
        case CarFigures::TopSpeed:
            return number + " km/h";
        case CarFigures::Mass:
            return number + " kg";
        default:
            return number;
    }
}

}  // namespace crumple::garage
