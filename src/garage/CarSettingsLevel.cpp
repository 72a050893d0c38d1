/*
 * Loads, shows and stores the paint of one car model. When the car starts, a routine either reads
 * lock flags and the chosen colour from the preferences, if the garage of the same scene is
 * present, or waits for the end of the frame and paints the car for the arena. Painting and
 * storing are separate steps, so a colour drawn for a computer's car never reaches the save.
 */
#include "garage/CarSettingsLevel.h"

#include <algorithm>

#include "garage/GarageController.h"
#include "garage/PaintStream.h"
#include "garage/PrefsFlags.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/CheckContext.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace crumple::garage {

namespace {

// Matches drivers to the car by object address. Without a registry the answer is false, so the car
// wears the stored colour.
bool DrivenByComputer(platform::Scene& scene, const platform::SceneObject& car) {
    auto* registry = platform::VehicleRegistry::Of(scene);
    if (!registry)
        return false;
    auto drivers = registry->AIDrivers();
    return std::any_of(drivers.begin(), drivers.end(),
                       [&car](platform::Component* d) { return &d->Object() == &car; });
}

}  // namespace

void CarSettingsLevel::OnStart() {
    StartRoutine(PaintOnStart());
}

platform::Routine CarSettingsLevel::PaintOnStart() {
    platform::Scene& scene = GetScene();
    GarageController* garage = GarageController::Instance();
    // A garage that belongs to another scene does not count; the car then takes the arena path
    // below.
    if (garage && &garage->GetScene() == &scene) {
        // Only the size of the scene's own `locked` list is passed on; its values are replaced by
        // the result.
        locked = PrefsFlags::GetFlagArray(scene.GetEngine().Prefs(), scene.GetLog(), ColorSetKey(),
                                          true, static_cast<int>(locked.size()));
        // A set shorter than the palette (unreadable, or from before the palette grew) keeps
        // the colours it does not name locked; the stored value stays as it is until an unlock.
        if (locked.size() < colors.size())
            locked.resize(colors.size(), true);
        // Runs after the resize, so the default colour's flag exists even when the stored set was
        // shorter. Whatever the save says, this colour ends up open.
        if (defaultColor >= 0 && defaultColor < static_cast<int>(locked.size()))
            locked[static_cast<std::size_t>(defaultColor)] = false;
        Paint(StoredColor());
        co_return;
    }
    // By the end of the frame the arena has taken the computer's driver off the player's car.
    co_await platform::EndOfFrame{};
    if (DrivenByComputer(scene, Object()))
        Paint(PaintStream::Of(scene).Range(0, ColorCount()));
    else
        Paint(StoredColor());
}

int CarSettingsLevel::StoredColor() const {
    // With a palette of 5, a stored 4 is returned as it is, while a stored 7 gives `defaultColor`.
    int c = GetScene().GetEngine().Prefs().GetInt(ColorKey(), defaultColor);
    // A colour from a longer palette of another build: show the default, keep the save.
    return c >= 0 && c < ColorCount() ? c : defaultColor;
}

bool CarSettingsLevel::IsLocked(int num) const {
    return num < 0 || num >= static_cast<int>(locked.size()) ||
           locked[static_cast<std::size_t>(num)];
}

void CarSettingsLevel::Paint(int c) {
    if (c < 0 || c >= ColorCount())
        return;
    // Set before the parts are visited, so PaintedColor reports `c` even if a part is absent or
    // has no renderer.
    painted_ = c;
    for (const auto& part : colorableParts) {
        platform::SceneObject* object = part.Get();
        if (!object)
            continue;
        if (auto* renderer = object->GetComponent<platform::MeshRenderer>())
            renderer->GetMaterial().SetColor(colorName, colors[static_cast<std::size_t>(c)]);
    }
}

// An index outside the palette neither paints nor stores.
void CarSettingsLevel::SetColor(int num) {
    if (num < 0 || num >= ColorCount())
        return;
    Paint(num);
    GetScene().GetEngine().Prefs().SetInt(ColorKey(), num);
}

void CarSettingsLevel::OpenedRewardColor(int num) {
    if (num < 0 || num >= ColorCount())
        return;
    platform::PrefsStore& prefs = GetScene().GetEngine().Prefs();
    // The flags may be shorter than the palette here. With 2 flags and `num` 4 the list grows to
    // 5, colours 2 and 3 stay locked, and only 4 is opened below.
    if (locked.size() <= static_cast<std::size_t>(num))
        locked.resize(static_cast<std::size_t>(num) + 1, true);
    locked[static_cast<std::size_t>(num)] = false;
    // The colour and its unlock belong together: a crash keeps both or neither.
    platform::PrefsStore::Transaction transaction(prefs);
    // SetColor writes the choice itself, so it has to run between the transaction's start and
    // Commit.
    SetColor(num);
    PrefsFlags::SetFlagArray(prefs, ColorSetKey(), locked);
    transaction.Commit();
}

// Only the lower bound of `defaultColor` can be given here; the upper one depends on the palette
// and is tested in CheckData.
void CarSettingsLevel::DescribeFields(platform::FieldList<CarSettingsLevel>& fields) {
    fields.Field("carId", &CarSettingsLevel::carId)
        .Field("colorableParts", &CarSettingsLevel::colorableParts)
        .Field("colors", &CarSettingsLevel::colors)
        .Required()
        .Field("locked", &CarSettingsLevel::locked)
        .Field("colorName", &CarSettingsLevel::colorName)
        .Field("defaultColor", &CarSettingsLevel::defaultColor)
        .Min(0);
}

void CarSettingsLevel::DescribeOperations(platform::OperationList<CarSettingsLevel>& operations) {
    operations.Operation("SetColor", &CarSettingsLevel::SetColor)
        .Operation("OpenedRewardColor", &CarSettingsLevel::OpenedRewardColor);
}

void CarSettingsLevel::CheckData(const nlohmann::json& fields, const platform::CheckContext& ctx) {
    if (!fields.contains("colors") || !fields["colors"].is_array())
        return;
    auto count = static_cast<long long>(fields["colors"].size());
    if (count == 0)
        ctx.At("colors").Fail("a palette needs at least one colour");
    // An omitted default counts as colour 0. Indices start at zero, so a palette of 3 accepts 2
    // and refuses 3.
    long long def = fields.contains("defaultColor") ? fields["defaultColor"].get<long long>() : 0;
    if (def >= count)
        ctx.At("defaultColor")
            .Fail("colour " + std::to_string(def) + " is not in a palette of " +
                  std::to_string(count));
}

}  // namespace crumple::garage
