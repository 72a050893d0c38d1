/*
 * Plays a recorded tape through the running App and stops once the match no longer follows it. The
 * constructor hooks one shared Hands into the scenes the app sets up; Restart loads the recorded
 * scene with its clock and random stream and rewinds the three cursors into the tape. StepFrame
 * then overwrites the Hands and runs one app frame, and StepPhysics and SeekFrame are loops around
 * it. Once `outOfStep_` has a reason in it, no more frames are played until Restart clears it.
 */
#include "platform/app/replay/ReplayPlayback.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

#include "platform/app/App.h"
#include "platform/app/InputSystem.h"
#include "platform/app/replay/ReplayRecorder.h"
#include "platform/input/InputState.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace crumple::platform {

/// The recorded hands, as the scene's components and the player's car see them.
struct ReplayPlayback::Hands {
    InputState input;
    // Overwritten in place for each step. The playback device points at this very object, so it
    // must not be moved or replaced.
    ReplayFrame frame;
};

namespace {

class PlaybackDevice final : public InputDevice {
public:
    explicit PlaybackDevice(std::shared_ptr<const ReplayFrame> frame) : frame_(std::move(frame)) {}
    DriverControls Read(Scene&, const CarView&) override { return frame_->controls; }
    bool IsAutopilot() const override { return frame_->autopilot; }

private:
    std::shared_ptr<const ReplayFrame> frame_;
};

/// Presses the keys of the nitro, mine and beam as the frame had them, and nothing else.
void PressKeys(InputState& input, const ReplayFrame& frame) {
    // Everything is released first, so a key held in the last frame is up again unless this frame
    // holds it too. The first key bound to an action stands for it; the bindings are those of the
    // playback's own input, not the player's settings.
    input.keys.ReleaseAll();
    auto press = [&input](InputAction action, bool down) {
        const auto& keys = input.bindings.KeysFor(action);
        if (down && !keys.empty())
            input.keys.Press(keys.front());
    };
    press(InputAction::Nitro, frame.nitro);
    press(InputAction::Mine, frame.mine);
    press(InputAction::Beam, frame.beam);
    input.BeginFrame();
}

}  // namespace

ReplayPlayback::ReplayPlayback(App& app, Replay replay)
    : app_(app), replay_(std::move(replay)), hands_(std::make_shared<Hands>()) {
    // Captures the shared Hands and not `this`, so the setup stays valid if the app keeps it
    // longer than this object lives.
    app_.AddSceneSetup([hands = hands_](Scene& scene) {
        scene.AddSystem<InputSystem>(hands->input);
        // The pointer given to the device aims at `frame` but shares ownership of the whole Hands:
        // the device sees each new frame and keeps the Hands alive.
        if (auto* registry = VehicleRegistry::Of(scene)) {
            registry->SetPlayerInput(std::make_unique<PlaybackDevice>(
                std::shared_ptr<const ReplayFrame>(hands, &hands->frame)));
        }
    });
    // The clock's arithmetic, done once: where each frame starts in match time.
    times_.reserve(FrameCount() + 1);
    GameTime clock;
    for (const ReplayFrame& f : replay_.tape.frames) {
        times_.push_back(clock.Time());
        // The scale is set before the frame begins, in the same order as StepFrame does it, so
        // that these times agree with the app's clock.
        clock.timeScale = f.timeScale;
        clock.BeginFrame(f.seconds);
    }
    // One entry more than there are frames, for the end of the last: three frames give four times,
    // and `times_[next_ + 1]` is valid for each frame.
    times_.push_back(clock.Time());
}

ReplayPlayback::~ReplayPlayback() = default;

void ReplayPlayback::Restart() {
    const ReplayHeader& h = replay_.header;
    app_.Time().timeScale = 1;
    // The clock and the random stream are set before the scene loads, as the header holds what
    // they were at that moment. The hands are emptied so that loading does not see controls left
    // from an earlier run.
    app_.Time().SetClock(h.clockTime, h.clockFixedTime);
    app_.SetNextSceneStream(h.sceneStream);
    hands_->frame = {};
    app_.LoadSceneNow(h.scene);
    next_ = 0;
    nextCheck_ = 0;
    nextEvent_ = 0;
    outOfStep_.clear();
}

bool ReplayPlayback::ApplyEvents() {
    const auto& events = replay_.tape.events;
    // Relies on the events being in frame order; several for one frame are done in the order of
    // the tape.
    for (; nextEvent_ < events.size() && events[nextEvent_].frame == next_; ++nextEvent_) {
        const std::string& what = events[nextEvent_].what;
        Scene& scene = app_.CurrentScene();
        // Split at the first space only, so object names may contain spaces: "click Play again" is
        // the word "click" and the button "Play again".
        std::size_t space = what.find(' ');
        std::string word = what.substr(0, space);
        std::string rest = space == std::string::npos ? "" : what.substr(space + 1);
        std::string problem;
        if (word == "down" || word == "up" || word == "click") {
            SceneObject* object = scene.Find(rest);
            Button* button = object ? object->GetComponent<Button>() : nullptr;
            if (!button)
                problem = "no button " + rest;
            else if (word == "down")
                button->PointerDown();
            else
                button->PointerUp(word == "click");
        } else {
            // Any other word goes whole to the game's handler, which answers with an empty string
            // when it has done it.
            problem = gameEvent ? gameEvent(scene, what) : "nothing does '" + what + "'";
        }
        if (!problem.empty()) {
            outOfStep_ = "the replay cannot do what its recording did (" + problem + ")";
            return false;
        }
    }
    return true;
}

bool ReplayPlayback::StepFrame() {
    if (Ended() || !outOfStep_.empty())
        return false;
    if (!ApplyEvents())
        return false;
    const ReplayFrame& f = replay_.tape.frames[next_];
    hands_->frame = f;
    PressKeys(hands_->input, f);
    app_.Time().timeScale = f.timeScale;
    app_.Frame(f.seconds);
    const auto& checks = replay_.tape.checks;
    // Compared after the frame has run, and only on frames that have a check. When the cars differ
    // the frame has still been played and counted, but the result is false.
    if (nextCheck_ < checks.size() && checks[nextCheck_].frame == next_) {
        if (ReplayRecorder::CarsHash(app_.CurrentScene()) != checks[nextCheck_].hash) {
            std::ostringstream why;
            why << "the cars left their recorded paths at " << std::fixed << std::setprecision(2)
                << times_[next_ + 1] << " s of the match; the replay stops there";
            outOfStep_ = why.str();
        }
        ++nextCheck_;
    }
    ++next_;
    return outOfStep_.empty();
}

// A short frame may pass without a physics step, so frames are played until the fixed time moves.
// False means the tape ended or fell out of step first.
bool ReplayPlayback::StepPhysics() {
    double before = app_.Time().FixedTime();
    while (StepFrame()) {
        if (app_.Time().FixedTime() > before)
            return true;
    }
    return false;
}

// The match can only run forwards. From frame 500, seeking 800 plays 300 frames, but seeking 200
// reloads the scene and plays 200. It stops short if the replay falls out of step.
void ReplayPlayback::SeekFrame(std::size_t frame) {
    frame = std::min(frame, FrameCount());
    if (frame < next_)
        Restart();
    while (next_ < frame && StepFrame()) {
    }
}

// Gives the first frame that starts at or after `seconds`; the tiny margin lets a time equal to a
// start find its own frame despite rounding. With starts at 0, 0.02 and 0.04, 0.02 gives frame 1,
// 0.03 gives 2, and 0.05 gives 3, the frame count.
std::size_t ReplayPlayback::FrameAt(double seconds) const {
    auto it = std::lower_bound(times_.begin(), times_.end() - 1, seconds - 1e-9);
    return static_cast<std::size_t>(it - times_.begin());
}

}  // namespace crumple::platform
