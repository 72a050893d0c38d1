#pragma once

#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/render/model/ModelRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"

namespace crumple::platform {
class SceneObject;
}

namespace crumple::garage {

/// A car model's paint: its palette, which colours are still locked, and the chosen colour,
/// stored per model under "CarColor" and "ColorSet" followed by `carId`. In the garage it shows
/// the stored colour; in the arena the player's car wears it and an opponent a random one.
class CarSettingsLevel : public platform::Component {
public:
    int carId = 0;
    /// Objects of the car, or nodes of its model ("Sedan/Visual/Body").
    std::vector<platform::ModelNodeRef> colorableParts;
    std::vector<platform::Color> colors;
    std::vector<bool> locked;  ///< true = locked; one per colour once the garage has loaded it
    std::string colorName = "_Color";
    int defaultColor = 0;

    /// Paints with colour `num` and stores it as the chosen colour; does not test the lock.
    void SetColor(int num);
    /// Unlocks colour `num`, paints with it and stores both.
    void OpenedRewardColor(int num);

    /// Whether colour `num` is locked; a colour past the loaded flags counts as locked.
    bool IsLocked(int num) const;
    int ColorCount() const { return static_cast<int>(colors.size()); }
    /// The colour the car wears, or -1 before it has been painted.
    int PaintedColor() const { return painted_; }
    /// The colour it wears: the stored choice, or `defaultColor` when none fits the palette.
    int ChosenColor() const { return StoredColor(); }

    void OnStart() override;

    static void DescribeFields(platform::FieldList<CarSettingsLevel>& fields);
    static void DescribeOperations(platform::OperationList<CarSettingsLevel>& operations);
    /// `defaultColor` must be a colour of the palette.
    static void CheckData(const nlohmann::json& fields, const platform::CheckContext& ctx);

private:
    platform::Routine PaintOnStart();
    void Paint(int c);
    int StoredColor() const;
    std::string ColorKey() const { return "CarColor" + std::to_string(carId); }
    std::string ColorSetKey() const { return "ColorSet" + std::to_string(carId); }

    int painted_ = -1;
};

}  // namespace crumple::garage
