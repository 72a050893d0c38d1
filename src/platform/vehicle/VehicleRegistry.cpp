/*
 * Holds one scene's vehicle state and decides which device feeds the player's car. The constructor
 * loads the settings and builds the device they name; later replacements and wrappers pass through
 * SetPlayerInput, which swaps the owned device. AI drivers are held as references that can go
 * empty, so dead entries are dropped or skipped when the list is used.
 */
#include "platform/vehicle/VehicleRegistry.h"

#include <algorithm>

#include "platform/input/KeyboardDevice.h"
#include "platform/scene/Scene.h"
#include "platform/vehicle/AutopilotDevice.h"
#include "platform/vehicle/VehicleController.h"

namespace crumple::platform {

namespace {

std::unique_ptr<InputDevice> MakeDevice(PlayerInputKind kind) {
    if (kind == PlayerInputKind::Autopilot)
        return std::make_unique<AutopilotDevice>();
    return std::make_unique<KeyboardDevice>();
}

}  // namespace

// Members initialise in declaration order and settings_ is declared before input_, so playerInput
// is already loaded when MakeDevice reads it.
VehicleRegistry::VehicleRegistry(Scene& scene)
    : settings_(VehicleSettings::Load(scene.GetEngine().Assets())),
      input_(MakeDevice(settings_.playerInput)) {}

VehicleRegistry::~VehicleRegistry() = default;

VehicleRegistry* VehicleRegistry::Of(Scene& scene) {
    return scene.GetSystem<VehicleRegistry>();
}

void VehicleRegistry::SetPlayerVehicle(VehicleController* car) {
    player_ = car;
}

InputDevice& VehicleRegistry::SetPlayerInput(std::unique_ptr<InputDevice> device) {
    // A null device becomes a new keyboard, so PlayerInput has something to dereference. The
    // assignment destroys the device held until then and ends references to it.
    input_ = device ? std::move(device) : std::make_unique<KeyboardDevice>();
    return *input_;
}

void VehicleRegistry::WrapPlayerInput(
    const std::function<std::unique_ptr<InputDevice>(std::unique_ptr<InputDevice>)>& wrap) {
    SetPlayerInput(wrap(std::move(input_)));
}

void VehicleRegistry::AnnounceAIDriver(Component& driver) {
    // Drops drivers that are gone first, so the list does not grow as drivers come and go.
    std::erase_if(aiDrivers_, [](const Ref<Component>& r) { return !r; });
    bool known = std::any_of(aiDrivers_.begin(), aiDrivers_.end(),
                             [&](const Ref<Component>& r) { return r.Get() == &driver; });
    if (!known)
        aiDrivers_.emplace_back(driver);
}

void VehicleRegistry::WithdrawAIDriver(Component& driver) {
    std::erase_if(aiDrivers_, [&](const Ref<Component>& r) { return !r || r.Get() == &driver; });
}

std::vector<Component*> VehicleRegistry::AIDrivers() const {
    std::vector<Component*> live;
    for (const auto& r : aiDrivers_) {
        if (Component* c = r.Get())
            live.push_back(c);
    }
    return live;
}

}  // namespace crumple::platform
