#include "platform/vehicle/AutomaticGearbox.h"

#include <algorithm>

namespace crumple::platform {

AutomaticGearbox::AutomaticGearbox(GearboxTuning tuning) : tuning_(std::move(tuning)) {
    if (tuning_.ratios.empty())
        tuning_.ratios.push_back(1.0f);
}

float AutomaticGearbox::Ratio() const {
    return RatioOf(gear_);
}

float AutomaticGearbox::RatioOf(int gear) const {
    int index = std::clamp(gear, 1, GearCount()) - 1;
    return tuning_.ratios[static_cast<std::size_t>(index)];
}

void AutomaticGearbox::Reset() {
    gear_ = 1;
    targetGear_ = 0;
    shiftLeft_ = 0;
}

void AutomaticGearbox::BeginShift(int target) {
    targetGear_ = target;
    shiftLeft_ = tuning_.shiftSeconds;
    if (shiftLeft_ <= 0) {
        gear_ = target;
        targetGear_ = 0;
    }
}

void AutomaticGearbox::Update(float engineRpm, bool underThrottle, float seconds) {
    if (ChangingGear()) {
        shiftLeft_ -= seconds;
        if (shiftLeft_ > 1e-6f)
            return;
        gear_ = targetGear_;
        targetGear_ = 0;
        shiftLeft_ = 0;
        return;  // the new gear drives for at least one step before the next decision
    }
    // Lifting off never shifts up, so that a coasting car keeps its engine braking.
    if (underThrottle && engineRpm >= tuning_.shiftUpRpm && gear_ < GearCount()) {
        BeginShift(gear_ + 1);
    } else if (engineRpm < tuning_.shiftDownRpm && gear_ > 1) {
        // Only when the lower gear would not throw the engine past the upshift point again.
        float lowerRpm = engineRpm * RatioOf(gear_ - 1) / RatioOf(gear_);
        if (lowerRpm < tuning_.shiftUpRpm)
            BeginShift(gear_ - 1);
    }
}

}  // namespace crumple::platform
