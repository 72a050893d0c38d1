/*
 * Reduces the pedals, handbrake and held flag of the VehicleController on the same object to one
 * lamp state per frame. The tail-light materials under that object are repainted only when this
 * state differs from the last one shown. Their look when off is read from the material itself,
 * just before the first repaint.
 */
#include "platform/vehicle/CarLights.h"

#include "platform/render/MeshRenderer.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/SceneObject.h"
#include "platform/vehicle/VehicleController.h"

namespace crumple::platform {

RearLights CarLights::For(int direction, float gas, float brake, float handbrake, bool held) {
    // In reverse the brake pedal drives and gas brakes.
    float against = direction < 0 ? gas : brake;
    // Backing up on the brake pedal alone (direction -1, gas 0, brake 1) makes `against` 0 and
    // ends in Reversing; pressing the gas as well gives Braking.
    if (held || against > 0 || handbrake > 0)
        return RearLights::Braking;
    return direction < 0 ? RearLights::Reversing : RearLights::Off;
}

void CarLights::OnFrame() {
    const auto* car = Object().GetComponent<VehicleController>();
    if (!car)
        return;
    RearLights wanted =
        For(car->direction, car->gasInput, car->brakeInput, car->handbrakeInput, car->held);
    if (wanted != shown_)
        Show(wanted);
}

void CarLights::Show(RearLights lights) {
    shown_ = lights;
    Object().ForEachComponentInChildren<MeshRenderer>([&](MeshRenderer& renderer) {
        for (MaterialPtr& material : renderer.GetMaterials()) {
            if (!material || material->name != materialName)
                continue;
            // Read once, before the first write, or a later call would store a lit colour as the
            // off one. The first match serves all matching materials.
            if (!found_) {
                offColor_ = material->GetColor();
                offUnlit_ = material->unlit;
                found_ = true;
            }
            // A lamp that is on ignores the sun: it shows as bright in the car's shade.
            material->unlit = lights != RearLights::Off || offUnlit_;
            material->SetColor(lights == RearLights::Braking     ? brakeColor
                               : lights == RearLights::Reversing ? reverseColor
                                                                 : offColor_);
        }
    });
}

void CarLights::DescribeFields(FieldList<CarLights>& fields) {
    fields.Field("materialName", &CarLights::materialName)
        .Field("brakeColor", &CarLights::brakeColor)
        .Field("reverseColor", &CarLights::reverseColor);
}

}  // namespace crumple::platform
