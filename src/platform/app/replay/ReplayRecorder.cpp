/*
 * Records a match while it is played. The frame callbacks note frame time, clock scale and held or
 * pressed actions, a wrapper around the player's input device notes the controls, and a button
 * watcher notes presses made between frames. The wrapper leaves its controls in a shared block,
 * from which AfterFrame completes the frame that BeforeFrame appended, so the two must be called
 * in that order. A changed scene stream number ends one recording and may begin the next.
 */
#include "platform/app/replay/ReplayRecorder.h"

#include <cmath>
#include <cstring>

#include "platform/app/InputSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace crumple::platform {

/// What the player's device gave the car, shared with the device, which lives in the scene.
struct ReplayRecorder::Taps {
    // Overwritten at each read of the device, so a frame that does not read it records the
    // controls of the last read again.
    DriverControls controls;
    bool recording = false;
};

namespace {

/// "Canvas/Hud/Mine": the object's path from its root, as Scene::Find takes it.
std::string PathOf(const SceneObject& object) {
    std::string path = object.name;
    // Climbs to the root, putting each parent's name in front: "Mine", "Hud/Mine",
    // "Canvas/Hud/Mine". Siblings of the same name get the same path.
    for (const Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
        path = t->Object().name + "/" + path;
    return path;
}

// Each word brings its own trailing space, so the path can follow directly.
const char* EventWord(UiSystem::ButtonEvent event) {
    switch (event) {
        case UiSystem::ButtonEvent::Down:
            return "down ";
        case UiSystem::ButtonEvent::Up:
            return "up ";
        case UiSystem::ButtonEvent::UpClick:
            return "click ";
    }
    return "";
}

}  // namespace

/// Passes the player's device through, noting each control it gives.
class ReplayRecorder::RecordingDevice final : public InputDevice {
public:
    RecordingDevice(std::unique_ptr<InputDevice> inner, std::shared_ptr<Taps> taps)
        : inner_(std::move(inner)), taps_(std::move(taps)) {}

    // Asks the inner device once and hands its answer on unchanged, so recording does not alter
    // the driving.
    DriverControls Read(Scene& scene, const CarView& car) override {
        DriverControls c = inner_->Read(scene, car);
        taps_->controls = c;
        return c;
    }
    bool IsAutopilot() const override { return inner_->IsAutopilot(); }

private:
    std::unique_ptr<InputDevice> inner_;
    // Shared, so that the block stays valid for a device that outlives the recorder.
    std::shared_ptr<Taps> taps_;
};

ReplayRecorder::ReplayRecorder(App& app, ReplayHeader base, RecorderHooks hooks)
    : app_(app), base_(std::move(base)), hooks_(std::move(hooks)), taps_(std::make_shared<Taps>()) {
    app_.AddSceneSetup([this, taps = taps_](Scene& scene) {
        // Presses made by the frame itself (a button let go as it hides) happen again in the
        // replay's frame: only those from outside, before a frame, are events.
        if (auto* ui = scene.GetSystem<UiSystem>()) {
            ui->buttonWatch = [this](Button& button, UiSystem::ButtonEvent event) {
                if (!inFrame_)
                    Note(EventWord(event) + PathOf(button.Object()));
            };
        }
        if (auto* registry = VehicleRegistry::Of(scene)) {
            registry->WrapPlayerInput([&taps](std::unique_ptr<InputDevice> inner) {
                return std::make_unique<RecordingDevice>(std::move(inner), taps);
            });
        }
    });
    app_.AddFrameObserver(*this);
}

// A recording under way is dropped here without reaching the `finished` hook; call Finish first to
// keep it. The app must still be alive.
ReplayRecorder::~ReplayRecorder() {
    app_.RemoveFrameObserver(*this);
    if (auto* ui = app_.CurrentScene().GetSystem<UiSystem>())
        ui->buttonWatch = nullptr;
}

void ReplayRecorder::Start(Scene& scene) {
    Replay replay;
    replay.header = base_;
    replay.header.scene = scene.Name();
    replay.header.sceneStream = app_.CurrentSceneStream();
    replay.header.clockTime = app_.Time().Time();
    replay.header.clockFixedTime = app_.Time().FixedTime();
    // Comes after the header's other fields are filled, so the game sees them and can add its own.
    if (hooks_.describe)
        hooks_.describe(scene, replay.header);
    recording_ = std::move(replay);
    // Without this, a first frame that reads no device would record controls from the match
    // before.
    taps_->controls = {};
    lastCheckSecond_ = 0;
}

void ReplayRecorder::BeforeFrame(float seconds) {
    // Compares stream numbers, not scene names, so a scene of the same name with another stream
    // starts a new recording. `watchedStream_` begins with all bits set to make the first frame
    // count as a change.
    if (app_.CurrentSceneStream() != watchedStream_) {
        watchedStream_ = app_.CurrentSceneStream();
        // Must come before Start, which replaces `recording_`: the old match is handed over first.
        Finish();
        Scene& scene = app_.CurrentScene();
        if (hooks_.records && hooks_.records(scene))
            Start(scene);
    }
    inFrame_ = true;
    if (!recording_)
        return;
    Scene& scene = app_.CurrentScene();
    ReplayFrame frame;
    frame.seconds = seconds;
    frame.timeScale = app_.Time().timeScale;
    if (auto* registry = VehicleRegistry::Of(scene))
        frame.autopilot = registry->PlayerInput().IsAutopilot();
    if (const InputState* input = InputSystem::Of(scene)) {
        // Nitro is kept as a state for as long as it is held; mine and beam are noted just in the
        // frame where they go down.
        frame.nitro = input->IsHeld(InputAction::Nitro);
        frame.mine = input->WasPressed(InputAction::Mine);
        frame.beam = input->WasPressed(InputAction::Beam);
    }
    recording_->tape.frames.push_back(frame);
}

void ReplayRecorder::AfterFrame() {
    inFrame_ = false;
    // Finish may have ended the recording during the frame.
    if (!recording_ || recording_->tape.frames.empty())
        return;
    // Known only now, as the device is read while the frame plays.
    recording_->tape.frames.back().controls = taps_->controls;
    auto second = static_cast<long long>(std::floor(app_.Time().TimeSinceSceneLoad()));
    // Takes one check when the whole second advances: 0.99 s to 1.01 s gives a check, 1.01 s to
    // 1.03 s none. A jump from 1.9 s to 4.1 s gives one check, not three.
    if (second > lastCheckSecond_) {
        lastCheckSecond_ = second;
        recording_->tape.checks.push_back(
            {static_cast<std::uint32_t>(recording_->tape.frames.size() - 1),
             CarsHash(app_.CurrentScene())});
    }
}

// The number of frames so far is the index of the next one: after frames 0 to 9, an event gets
// frame 10 and is replayed before it.
void ReplayRecorder::Note(std::string what) {
    if (recording_)
        recording_->tape.events.push_back(
            {static_cast<std::uint32_t>(recording_->tape.frames.size()), std::move(what)});
}

std::optional<Replay> ReplayRecorder::Current() const {
    return recording_;
}

void ReplayRecorder::Finish() {
    if (!recording_)
        return;
    Replay done = std::move(*recording_);
    // Cleared before the hook runs, so a hook that calls Current or Finish finds no recording. One
    // without frames is dropped silently.
    recording_.reset();
    if (hooks_.finished && !done.tape.frames.empty())
        hooks_.finished(done);
}

// The hash depends on the order in which the scene lists its cars, so a replay must list them in
// the same order to match.
std::uint32_t ReplayRecorder::CarsHash(Scene& scene) {
    // FNV-1a over the bits: any difference in any car shows.
    std::uint32_t hash = 2166136261u;
    auto mix = [&hash](float value) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        // Takes the low byte first by shifting, which gives the same hash whatever the machine's
        // byte order.
        for (int i = 0; i < 4; ++i) {
            hash ^= (bits >> (8 * i)) & 0xffu;
            hash *= 16777619u;
        }
    };
    for (VehicleController* car : scene.FindObjectsOfType<VehicleController>()) {
        const Transform& t = car->GetTransform();
        Vec3 p = t.Position();
        Quat q = t.Rotation();
        for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, car->speed})
            mix(v);
    }
    return hash;
}

}  // namespace crumple::platform
