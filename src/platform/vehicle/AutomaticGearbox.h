#pragma once

#include <vector>

namespace crumple::platform {

/// Ratios and shift points of an automatic gearbox.
struct GearboxTuning {
    std::vector<float> ratios{3.0f, 2.0f, 1.45f, 1.12f, 0.9f};  ///< forward gears, first first
    float reverseRatio = 3.0f;
    float shiftUpRpm = 5800;     ///< engine speed that starts an upshift under throttle (rpm)
    float shiftDownRpm = 2600;   ///< engine speed below which it shifts down (rpm)
    float shiftSeconds = 0.25f;  ///< how long a change takes, with the drive cut (s)
};

/// Picks the forward gear from the engine speed. A change is not instant: for `shiftSeconds`
/// the clutch is open (no drive reaches the wheels) and the new gear engages at its end.
class AutomaticGearbox {
public:
    explicit AutomaticGearbox(GearboxTuning tuning = {});

    /// Advances by `seconds` of game time; call once per physics step with the engine speed the
    /// current gear gives and whether the driver is on the throttle.
    void Update(float engineRpm, bool underThrottle, float seconds);
    /// Back to first gear at once, with no change under way (on a change of travel direction).
    void Reset();

    int Gear() const { return gear_; }  ///< forward gear, 1 = first
    int GearCount() const { return static_cast<int>(tuning_.ratios.size()); }
    float Ratio() const;            ///< ratio of the engaged gear
    float RatioOf(int gear) const;  ///< ratio of a forward gear, 1-based
    float ReverseRatio() const { return tuning_.reverseRatio; }
    bool ChangingGear() const { return targetGear_ != 0; }
    const GearboxTuning& Tuning() const { return tuning_; }

private:
    void BeginShift(int target);

    GearboxTuning tuning_;
    int gear_ = 1;
    int targetGear_ = 0;  ///< the gear being engaged, 0 when none
    float shiftLeft_ = 0;
};

}  // namespace crumple::platform
