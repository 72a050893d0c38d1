/*
 * Plays a parsed script against the running game, feeding input into state it shares with the
 * scenes and checking what those scenes then hold. Start resets the run; Advance then either
 * begins the next step through RunStep or lets Tick carry on a pending wait, until a game frame
 * has run or the script has ended. Waiting steps only fill in waiting_, while steps that press,
 * touch or draw call Frame themselves. Frame is the one place that moves input, interface and game
 * forward. Errors travel as exceptions up to Advance, which puts the step's description in front
 * and keeps the text as the result.
 */
#include "platform/app/script/ScriptRunner.h"

#include <cmath>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/app/App.h"
#include "platform/app/InputSystem.h"
#include "platform/app/RegularFileText.h"
#include "platform/app/script/Script.h"
#include "platform/app/script/ScriptNames.h"
#include "platform/app/script/StepKind.h"
#include "platform/input/CombinedDevice.h"
#include "platform/input/GamepadDevice.h"
#include "platform/input/KeyboardDevice.h"
#include "platform/input/sdl/SdlInputBackend.h"
#include "platform/input/sdl/SdlVirtualGamepad.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderError.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/TouchDriveControls.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/AutopilotDevice.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace crumple::platform {

/// Why a step failed, without the step: Run adds that.
class ScriptRunner::Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The player's car: the autopilot while the script asks for it, else the keys, the pad and the
/// on-screen controls together.
class ScriptRunner::PlayerDevice : public InputDevice {
public:
    // The body reads through hands_ because the parameter is empty once it has been moved from.
    explicit PlayerDevice(std::shared_ptr<const Hands> hands) : hands_(std::move(hands)) {
        const InputState& input = hands_->input;
        devices_.Add(std::make_unique<KeyboardDevice>(input.keys, input.bindings));
        devices_.Add(std::make_unique<GamepadDevice>(input.gamepads));
        devices_.Add(std::make_unique<TouchControlsDevice>());
    }

    // The choice is made on every read, so an autopilot step takes effect without replacing the
    // device.
    DriverControls Read(Scene& scene, const CarView& car) override {
        return hands_->autopilot ? autopilot_.Read(scene, car) : devices_.Read(scene, car);
    }
    bool IsAutopilot() const override { return hands_->autopilot; }

private:
    // Declared before devices_, so it is destroyed after them: the devices are built from parts of
    // the state it owns.
    std::shared_ptr<const Hands> hands_;
    AutopilotDevice autopilot_;
    CombinedDevice devices_;
};

namespace {

// The whole word must be a number: "60" passes, while "60s" is refused because only two of its
// three characters were used. "inf" and "nan" parse but are not finite. The parser's own two
// exceptions are both logic errors, so they end in the same message below.
double Number(const std::string& word, const char* what) {
    try {
        std::size_t used = 0;
        double value = std::stod(word, &used);
        if (used == word.size() && std::isfinite(value))
            return value;
    } catch (const std::logic_error&) {
    }
    // Failure is private to ScriptRunner and cannot be named here. Advance catches every
    // std::exception, so this one reaches the result in the same way.
    throw std::invalid_argument(std::string(what) + " must be a number, not '" + word + "'");
}

bool OnOff(const std::string& word) {
    if (word == "on" || word == "true")
        return true;
    if (word == "off" || word == "false")
        return false;
    throw std::invalid_argument("expected on or off (true or false), not '" + word + "'");
}

// Rounds to the nearest frame, so 0.5 s is 30 frames even if the division comes out a hair under.
// 0.005 s is 0.3 of a frame and gives 0, as does a negative time.
int FramesFor(float seconds) {
    return std::max(0, static_cast<int>(std::lround(seconds / ScriptRunner::FrameSeconds)));
}

/// 0.5, 51.4833, 300: as few digits as say it.
std::string Decimal(double value) {
    // The default stream format keeps six significant digits, which hides single-precision noise:
    // 0.30000001 prints as 0.3.
    std::ostringstream text;
    text << value;
    return text.str();
}

/// "Canvas/PauseMenu/Panel/Resume": the object's path from its root, as steps name objects.
std::string PathOf(const SceneObject& object) {
    // Built from the object upwards, each parent going in front: Resume, then Panel/Resume, then
    // PauseMenu/Panel/Resume.
    std::string path = object.name;
    for (const Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
        path = t->Object().name + "/" + path;
    return path;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

}  // namespace

// The setup captures a copy of the shared hands, not the runner itself, so a scene that is set up
// or still running after the runner has gone keeps valid input. A scene without a vehicle registry
// gets the input system alone.
ScriptRunner::ScriptRunner(App& app, ScriptOptions options)
    : app_(app), options_(std::move(options)) {
    app_.AddSceneSetup([hands = hands_](Scene& scene) {
        scene.AddSystem<InputSystem>(hands->input);
        if (auto* registry = VehicleRegistry::Of(scene))
            registry->SetPlayerInput(std::make_unique<PlayerDevice>(hands));
    });
}

// Defined here because the header only forward-declares the pad classes, and unique_ptr needs the
// full types to delete them.
ScriptRunner::~ScriptRunner() = default;

// Advance returns true only after a frame has been played, so this loop moves the game on at each
// turn.
std::optional<std::string> ScriptRunner::Run(const Script& script, std::ostream& log) {
    Start(script, log);
    while (Advance()) {
    }
    return result_;
}

// Resets the position, the pending wait and the result. The marks, the input state, the autopilot
// switch and an attached pad carry over from an earlier script.
void ScriptRunner::Start(Script script, std::ostream& log) {
    script_ = std::move(script);
    nextStep_ = 0;
    log_ = &log;
    waiting_.reset();
    ended_ = false;
    result_.reset();
    // Frame does this only after a frame, so the scene that is already current must be prepared
    // here before the first step.
    SceneChanged();
}

// Loops because many steps play no frame. With three expect steps before "wait 0.5 s", one call
// runs all three, starts the wait and plays its first frame.
bool ScriptRunner::Advance() {
    const long long before = framesPlayed_;
    while (!ended_ && framesPlayed_ == before) {
        if (!waiting_) {
            // A quit step is handled here and never reaches RunStep. It ends the script as running
            // out of steps does, with no failure.
            if (nextStep_ == script_.Steps().size() || script_.Steps()[nextStep_].kind == "quit") {
                End(std::nullopt);
                break;
            }
            // Moved on before the step runs, so nextStep_ - 1 is the current step both now and in
            // later calls while it waits.
            ++nextStep_;
        }
        const ScriptStep& step = script_.Steps()[nextStep_ - 1];
        try {
            if (waiting_)
                Tick();
            else
                RunStep(step);
        } catch (const std::exception& e) {
            // Bad words in a step are the script's fault, found only when the step runs.
            End(step.Describe() + ": " + e.what());
            // Leaves before the quit check below, which would otherwise replace the failure with a
            // pass.
            break;
        }
        // A pending wait is not cut short by a quit. It first passes or runs out in Tick, so a
        // wait for something that never came still fails.
        if (!waiting_ && app_.QuitRequested()) {
            // As a player's game would: a quit control ends the run, whatever steps remain.
            *log_ << step.Describe() << ": the game quit\n";
            End(std::nullopt);
        }
    }
    return !ended_;
}

// An empty result means that every step played has passed.
void ScriptRunner::End(std::optional<std::string> result) {
    ended_ = true;
    waiting_.reset();
    result_ = std::move(result);
}

// The condition is checked before each frame and once more after the last. With a limit of two
// frames the order is check, frame, check, frame, check, fail; with a limit of zero there is still
// one check.
void ScriptRunner::Tick() {
    Waiting& w = *waiting_;
    if (w.passed && w.passed()) {
        // Worked out before the reset, which destroys what w refers to.
        const bool extraFrame = w.frameAfterLatePass && w.played > 0;
        waiting_.reset();
        if (extraFrame)
            Frame();
        return;
    }
    if (w.played == w.frames) {
        // Moved out before the reset for the same reason. A wait without a condition has simply
        // run its length here, so only one with a condition counts as timed out.
        std::function<std::string()> failure = std::move(w.failure);
        const bool timedOut = static_cast<bool>(w.passed);
        waiting_.reset();
        if (timedOut)
            throw Failure(failure());
        return;
    }
    // Counted even when Frame does nothing because the game has quit. Without that, the wait would
    // never run out and Advance would loop for ever.
    ++w.played;
    Frame();
}

// After a quit no frame is played and framesPlayed_ stays as it is.
void ScriptRunner::Frame() {
    if (app_.QuitRequested())
        return;
    // Once a pad has been attached, the backend begins each frame in place of input_. That stays
    // so after a detach, because padBackend_ is kept.
    if (padBackend_) {
        padBackend_->PollEvents();
        padBackend_->BeginFrame();
    } else {
        input_.BeginFrame();
    }
    // Layout comes before the input, so touches meet this frame's positions, and both come before
    // the game's own frame.
    if (auto* ui = app_.CurrentScene().GetSystem<UiSystem>()) {
        ui->Layout();
        ui->HandleInput(input_);
    }
    app_.Frame(FrameSeconds);
    ++framesPlayed_;
    // The frame may have switched scenes, and a new one needs its screen size before the next
    // layout.
    SceneChanged();
}

// A wait with no condition. It plays nothing yet, and a count of 0 ends at the next Tick without a
// frame.
void ScriptRunner::Frames(int count) {
    waiting_ = Waiting{count, 0, {}, {}, false};
}

// Gives a newly seen scene the screen size and the script's current choice for the touch controls.
// The old scene may be gone by now, so seenScene_ is only compared and never followed.
void ScriptRunner::SceneChanged() {
    Scene& scene = app_.CurrentScene();
    if (&scene == seenScene_)
        return;
    seenScene_ = &scene;
    if (auto* ui = scene.GetSystem<UiSystem>())
        ui->SetScreenSize(options_.screenSize);
    if (auto* controls = scene.FindObjectOfType<TouchDriveControls>())
        controls->SetShown(touchControls_);
}

// Throws instead of returning null, so callers use the result directly. The object belongs to the
// current scene, so a step that waits must look it up again rather than keep the reference.
SceneObject& ScriptRunner::Object(const std::string& path) const {
    SceneObject* object = app_.CurrentScene().Find(path);
    if (!object)
        throw Failure("no object " + path + " in scene " + app_.CurrentScene().Name());
    return *object;
}

// Uses the same screen size that SceneChanged gave the interface, so a touch lands where the
// layout put things.
Vec2 ScriptRunner::ToScreen(Vec2 reference) const {
    const auto* canvas = app_.CurrentScene().FindObjectOfType<Canvas>();
    if (!canvas)
        throw Failure("scene " + app_.CurrentScene().Name() + " has no active canvas to touch");
    return canvas->ReferenceToScreen(reference, options_.screenSize);
}

// A kind with no row in the table, or with no function in its row, does nothing here.
void ScriptRunner::RunStep(const ScriptStep& step) {
    const StepKind* kind = FindStepKind(step.kind);
    if (kind && kind->run)
        (this->*kind->run)(step);
}

// The argument is taken without a size check, as in most steps below: they rely on the word count
// having been checked when the script was read.
void ScriptRunner::ExpectScene(const ScriptStep& step) {
    const std::string& want = step.args[0];
    if (app_.CurrentScene().Name() != want)
        throw Failure("the scene is " + app_.CurrentScene().Name() + ", expected " + want);
}

void ScriptRunner::UseButton(const ScriptStep& step) {
    const auto& a = step.args;
    const std::string& kind = step.kind;
    SceneObject& object = Object(a[0]);
    auto* button = object.GetComponent<Button>();
    if (!button)
        throw Failure(a[0] + " is not a button");
    // A release skips this check, so a button that was hidden or disabled while held can still be
    // let go.
    if (kind != "release" && (!button->IsActiveAndEnabled() || !button->interactable))
        throw Failure(a[0] + " cannot be pressed now (hidden, disabled or not interactable)");
    if (kind == "hold")
        button->PointerDown();
    else if (kind == "release")
        button->PointerUp(false);
    else
        button->Click();
    // Lets the game react before the next step looks at it.
    Frame();
}

// Down and up fall in separate frames, so the game gets one frame with the key held and one after
// its release.
void ScriptRunner::PressKey(const ScriptStep& step) {
    const std::string& name = step.args[0];
    std::optional<Key> key = KeyFromName(name);
    if (!key)
        throw Failure("no key named '" + name + "'");
    input_.keys.Press(*key);
    Frame();
    input_.keys.Release(*key);
    Frame();
}

void ScriptRunner::ExpectText(const ScriptStep& step) {
    const auto& a = step.args;
    auto* text = Object(a[0]).GetComponent<Text>();
    if (!text)
        throw Failure(a[0] + " has no text");
    if (text->text != a[1])
        throw Failure(a[0] + " reads " + Quoted(text->text) + ", expected " + Quoted(a[1]));
}

// An object under a hidden parent counts as hidden. One that does not exist fails the step, unlike
// in WaitUntilActive, where it counts as hidden.
void ScriptRunner::ExpectActive(const ScriptStep& step) {
    const auto& a = step.args;
    bool want = OnOff(a[1]);
    if (Object(a[0]).ActiveInHierarchy() != want)
        throw Failure(a[0] +
                      (want ? " is hidden, expected it shown" : " is shown, expected it hidden"));
}

void ScriptRunner::ExpectCoins(const ScriptStep& step) {
    int coins = Coins();
    Compare("the wallet holds " + std::to_string(coins) + " coins", coins, step.args);
}

// Until the first mark the stored count is 0, so ExpectCoinsGained then sees the whole wallet as
// gained.
void ScriptRunner::MarkCoins(const ScriptStep&) {
    markedCoins_ = Coins();
}

void ScriptRunner::ExpectCoinsGained(const ScriptStep& step) {
    // Negative when coins were spent: a mark of 120 and a wallet of 100 give -20.
    int gained = Coins() - markedCoins_;
    Compare("the wallet gained " + std::to_string(gained) + " coins since mark-coins", gained,
            step.args);
}

void ScriptRunner::ExpectHullDamage(const ScriptStep& step) {
    float damage = HullDamage();
    Compare("the player's hull damage is " + Decimal(damage), damage, step.args);
}

// Takes an operator, a number and an optional limit in seconds, as in ">= 0.5 20". The operator
// cannot be left out here as it can in ExpectHullDamage, because the first two words are always
// taken as the test.
void ScriptRunner::WaitUntilHullDamage(const ScriptStep& step) {
    const auto& a = step.args;
    std::vector<std::string> test(a.begin(), a.begin() + 2);
    WaitUntil(
        a.size() > 2 ? a[2] : "60", [this, test] { return Passes(HullDamage(), test); },
        [this] { return "the player's hull damage stayed " + Decimal(HullDamage()); });
}

// A missing callback and a callback's complaint both end as a failure; an empty answer means it
// worked. No frame is played, so the game first runs with the new view in a later step.
void ScriptRunner::Camera(const ScriptStep& step) {
    std::string problem = options_.camera ? options_.camera(app_.CurrentScene(), step.args[0])
                                          : std::string("this game has no cameras to turn");
    if (!problem.empty())
        throw Failure(problem);
}

void ScriptRunner::Wreck(const ScriptStep& step) {
    std::string problem = options_.wreck ? options_.wreck(app_.CurrentScene(), step.args)
                                         : std::string("this game has no cars to wreck");
    if (!problem.empty())
        throw Failure(problem);
}

void ScriptRunner::ExpectFill(const ScriptStep& step) {
    const auto& a = step.args;
    auto* image = Object(a[0]).GetComponent<Image>();
    if (!image)
        throw Failure(a[0] + " has no image");
    // The words after the path, a number with or without an operator, are what Compare expects.
    std::vector<std::string> rest(a.begin() + 1, a.end());
    Compare(a[0] + " is filled to " + Decimal(image->fillAmount), image->fillAmount, rest);
}

void ScriptRunner::WaitUntilFill(const ScriptStep& step) {
    const auto& a = step.args;
    // Looked up on every frame: the object may go with its scene while the step waits.
    auto fill = [this, path = a[0]] {
        // If the object or its image goes away during the wait, this throws and the step fails
        // with that reason at once, without waiting for the limit.
        auto* image = Object(path).GetComponent<Image>();
        if (!image)
            throw Failure(path + " has no image");
        return image->fillAmount;
    };
    // The words are path, operator, number and an optional limit, so the test is the second and
    // third.
    std::vector<std::string> test(a.begin() + 1, a.begin() + 3);
    WaitUntil(
        a.size() > 3 ? a[3] : "60", [this, fill, test] { return Passes(fill(), test); },
        [fill, path = a[0]] { return path + " stayed filled to " + Decimal(fill()); });
}

void ScriptRunner::WaitUntilText(const ScriptStep& step) {
    const auto& a = step.args;
    auto shown = [this, path = a[0]] {
        auto* text = Object(path).GetComponent<Text>();
        if (!text)
            throw Failure(path + " has no text");
        return text->text;
    };
    // The text must match exactly. The message calls shown again, so it quotes what the object
    // reads when the time runs out.
    WaitUntil(
        a.size() > 2 ? a[2] : "60", [shown, want = a[1]] { return shown() == want; },
        [shown, path = a[0]] { return path + " still reads " + Quoted(shown()); });
}

// Replaces the earlier marks as a whole. Until the first mark the map is empty and
// WorstOpponentLoss answers 0.
void ScriptRunner::MarkHealth(const ScriptStep&) {
    markedHealth_ = OpponentHealth();
}

void ScriptRunner::ExpectOpponentHurt(const ScriptStep& step) {
    auto [car, lost] = WorstOpponentLoss();
    // The car's name is empty when no opponent has lost anything, and the brackets are then left
    // out.
    Compare("the most any opponent lost since mark-health is " + std::to_string(lost) +
                (car.empty() ? "" : " (" + car + ")"),
            lost, step.args);
}

void ScriptRunner::WaitUntilOpponentHurt(const ScriptStep& step) {
    const auto& a = step.args;
    std::vector<std::string> test(a.begin(), a.begin() + 2);
    WaitUntil(
        a.size() > 2 ? a[2] : "60",
        [this, test] { return Passes(WorstOpponentLoss().second, test); },
        [this] {
            return "the most any opponent lost since mark-health stayed " +
                   std::to_string(WorstOpponentLoss().second);
        });
}

void ScriptRunner::ExpectTimeScale(const ScriptStep& step) {
    const std::string& word = step.args[0];
    float want = Number(word, "the time scale");
    float scale = app_.Time().timeScale;
    // The tolerance is needed because a scale such as 0.1 has no exact binary form.
    if (std::abs(scale - want) > 1e-4f)
        throw Failure("the time scale is " + Decimal(scale) + ", expected " + word);
}

// Reads the file afresh, so it checks what has been saved and not what the game holds in memory.
void ScriptRunner::ExpectSetting(const ScriptStep& step) {
    if (!options_.settingsFile)
        throw Failure("there is no settings file in this run");
    const std::string file = options_.settingsFile->string();
    RegularFileText read = ReadRegularFileText(*options_.settingsFile);
    if (read.missing)
        throw Failure(file + " has not been written");
    if (!read.problem.empty())
        throw Failure(file + ": " + read.problem);
    // With exceptions turned off, text that is not JSON gives a discarded value, which is tested
    // further down.
    auto saved = nlohmann::json::parse(read.text, nullptr, false);
    // A word that is no JSON value is a text: the script's own quotes are gone by now.
    auto want = nlohmann::json::parse(step.args[1], nullptr, false);
    // The word true becomes a boolean and 3 a number, while high is not JSON and stays a text.
    if (want.is_discarded())
        want = step.args[1];
    // The setting is named by its path without the leading slash: "audio/music" looks up music
    // inside audio.
    const nlohmann::json::json_pointer at("/" + step.args[0]);
    if (saved.is_discarded() || !saved.contains(at))
        throw Failure(file + " has no " + step.args[0]);
    // Numbers compare as the file's reader would take them: single precision.
    const auto& seen = saved.at(at);
    // A float saved as 0.800000011920929 and the word 0.8 differ as doubles but are the same
    // float, so they match.
    bool same = seen.is_number() && want.is_number() ? seen.get<float>() == want.get<float>()
                                                     : seen == want;
    if (!same)
        throw Failure(step.args[0] + " is " + seen.dump() + " in the settings file, expected " +
                      want.dump());
}

void ScriptRunner::ExpectFocus(const ScriptStep& step) {
    const std::string& want = step.args[0];
    auto* ui = app_.CurrentScene().GetSystem<UiSystem>();
    const Button* focused = ui ? ui->FocusedButton() : nullptr;
    // The script writes "none" to expect no focus, which also holds in a scene without an
    // interface. Otherwise the full path from the root is needed.
    std::string seen = focused ? PathOf(focused->Object()) : "none";
    if (seen != want)
        throw Failure("the focus is on " + seen + ", expected " + want);
}

void ScriptRunner::MarkTime(const ScriptStep&) {
    markedTime_ = app_.Time().Time();
}

void ScriptRunner::ExpectElapsed(const ScriptStep& step) {
    const std::string& word = step.args[0];
    double want = Number(word, "the elapsed time");
    double elapsed = app_.Time().Time() - markedTime_;
    // Within one frame: the script's waits are whole frames.
    if (std::abs(elapsed - want) > FrameSeconds / 2)
        throw Failure(Decimal(elapsed) +
                      " s of game time passed since mark-time, "
                      "expected " +
                      word);
}

// Plays no frame; the player's device sees the switch at its next read.
void ScriptRunner::SetAutopilot(const ScriptStep& step) {
    hands_->autopilot = OnOff(step.args[0]);
}

void ScriptRunner::ShowTouchControls(const ScriptStep& step) {
    // Remembered before the lookup, so SceneChanged can apply it to scenes that load later.
    touchControls_ = OnOff(step.args[0]);
    auto* controls = app_.CurrentScene().FindObjectOfType<TouchDriveControls>();
    if (!controls)
        throw Failure("scene " + app_.CurrentScene().Name() + " has no touch controls");
    controls->SetShown(touchControls_);
    Frame();
}

void ScriptRunner::Wait(const ScriptStep& step) {
    const auto& a = step.args;
    std::string amount = a[0];
    std::string unit = a.size() > 1 ? a[1] : "";
    // Splits "0.5s" into 0.5 and s. The size test keeps a lone "s" whole, so Number refuses it by
    // name. A bare number keeps an empty unit and is refused at the end.
    if (unit.empty() && amount.size() > 1 && amount.back() == 's') {
        unit = "s";
        amount.pop_back();
    }
    float value = Number(amount, "the wait");
    if (value < 0)
        throw Failure("cannot wait a negative time");
    if (unit == "s")
        Frames(FramesFor(value));
    else if (unit == "frames" || unit == "frame")
        Frames(static_cast<int>(value));
    else
        throw Failure("wait in s or frames, not '" + unit + "'");
}

void ScriptRunner::WaitUntilActive(const ScriptStep& step) {
    const auto& a = step.args;
    bool want = OnOff(a[1]);
    float limit = a.size() > 2 ? Number(a[2], "the time limit") : 60;
    // Nothing in this message changes while the step waits, so it is put together up front.
    std::string why =
        a[0] + (want ? " was not shown" : " was not hidden") + " within " + Decimal(limit) + " s";
    waiting_ = Waiting{FramesFor(limit), 0,
                       [this, path = a[0], want] {
                           // An object that is not there (yet, or any more) counts as hidden.
                           const SceneObject* object = app_.CurrentScene().Find(path);
                           return (object && object->ActiveInHierarchy()) == want;
                       },
                       [why] { return why; }, false};
}

// The default limit of 60 s is 3600 frames. A negative limit becomes 0 frames, which leaves a
// single check. The seen function runs only on failure, so it reports the value at that moment.
void ScriptRunner::WaitUntil(const std::string& limitWord, std::function<bool()> passed,
                             std::function<std::string()> seen) {
    float limit = Number(limitWord, "the time limit");
    waiting_ = Waiting{
        FramesFor(limit), 0, std::move(passed),
        [seen = std::move(seen), limit] { return seen() + " for " + Decimal(limit) + " s"; },
        false};
}

std::map<std::string, int> ScriptRunner::OpponentHealth() const {
    if (!options_.opponentHealth)
        throw Failure("this game has no cars whose health a script can read");
    return options_.opponentHealth(app_.CurrentScene());
}

// Starts at 0, so cars that gained health are passed over. With marks of 100 and 80 and health now
// 90 and 50, the answer is the second car with 30. On a tie the first name in the map's order
// stays.
std::pair<std::string, int> ScriptRunner::WorstOpponentLoss() const {
    std::pair<std::string, int> worst{"", 0};
    // A car that was not there at the mark (or is gone now) has lost nothing the player saw.
    for (const auto& [car, health] : OpponentHealth()) {
        auto marked = markedHealth_.find(car);
        if (marked != markedHealth_.end() && marked->second - health > worst.second)
            worst = {car, marked->second - health};
    }
    return worst;
}

// If the scene is current at the first check, no frame is played. If it loads during the tenth
// frame, the next check passes and an eleventh is played.
void ScriptRunner::WaitUntilScene(const ScriptStep& step) {
    const auto& a = step.args;
    float limit = a.size() > 1 ? Number(a[1], "the time limit") : 60;
    // A scene just loaded has not started yet; the player first sees it a frame later.
    waiting_ = Waiting{FramesFor(limit), 0,
                       [this, name = a[0]] { return app_.CurrentScene().Name() == name; },
                       [this, name = a[0], limit] {
                           return "scene " + name + " was not loaded within " + Decimal(limit) +
                                  " s (still " + app_.CurrentScene().Name() + ")";
                       },
                       true};
}

// The words are "x y" for a tap, "x y x y seconds" for a drag and "x y start end seconds" for a
// pinch, in canvas reference units. Each gesture takes new finger numbers and plays all its frames
// within one call.
void ScriptRunner::Touch(const ScriptStep& step) {
    const auto& a = step.args;
    auto at = [&](int i) {
        return Vec2{static_cast<float>(Number(a[i], "a reference x")),
                    static_cast<float>(Number(a[i + 1], "a reference y"))};
    };
    TouchInput& touches = input_.touches;
    if (step.kind == "tap") {
        int finger = nextFinger_++;
        Vec2 p = ToScreen(at(0));
        // Down and up are a frame apart, so the interface handles the press before the release.
        touches.FingerDown(finger, p);
        Frame();
        touches.FingerUp(finger, p);
        Frame();
        return;
    }
    // Both gestures run over whole frames, the fingers moving in straight lines.
    float seconds = Number(a[4], "the gesture's length");
    // At least one frame, or a very short gesture would lift its fingers without ever moving them.
    int frames = std::max(1, FramesFor(seconds));
    if (step.kind == "drag") {
        int finger = nextFinger_++;
        Vec2 from = at(0), to = at(2);
        touches.FingerDown(finger, ToScreen(from));
        Frame();
        // Counts from 1 up to frames, so the last move is exactly at the end point: 0.05 s gives 3
        // frames, at a third, two thirds and the whole way.
        for (int i = 1; i <= frames; ++i) {
            touches.FingerMove(finger, ToScreen(from + (to - from) * (float(i) / frames)));
            Frame();
        }
        touches.FingerUp(finger, ToScreen(to));
        Frame();
        return;
    }
    Vec2 centre = at(0);
    float start = Number(a[2], "the starting distance"), end = Number(a[3], "the end distance");
    int first = nextFinger_++, second = nextFinger_++;
    // The fingers sit level, half the distance to each side: around x 640, a distance of 200 puts
    // them at 540 and 740.
    auto place = [&](float distance, bool down) {
        Vec2 offset{distance / 2, 0};
        if (down) {
            touches.FingerDown(first, ToScreen(centre - offset));
            touches.FingerDown(second, ToScreen(centre + offset));
        } else {
            touches.FingerMove(first, ToScreen(centre - offset));
            touches.FingerMove(second, ToScreen(centre + offset));
        }
    };
    place(start, true);
    Frame();
    for (int i = 1; i <= frames; ++i) {
        place(start + (end - start) * (float(i) / frames), false);
        Frame();
    }
    touches.FingerUp(first, ToScreen(centre - Vec2{end / 2, 0}));
    touches.FingerUp(second, ToScreen(centre + Vec2{end / 2, 0}));
    Frame();
}

void ScriptRunner::Gamepad(const ScriptStep& step) {
    const auto& a = step.args;
    const std::string& action = a[0];
    if (action == "attach") {
        if (pad_)
            throw Failure("a virtual pad is attached already");
        // Made before the pad is plugged in and kept after a detach, so a later attach uses it
        // again.
        if (!padBackend_)
            padBackend_ = std::make_unique<SdlInputBackend>(input_);
        pad_ = std::make_unique<SdlVirtualGamepad>();
        // The backend polls its events in this frame, so the pad can only be counted afterwards.
        Frame();
        if (input_.gamepads.Count() == 0)
            throw Failure("the virtual pad was plugged in but the game did not see it");
        return;
    }
    if (!pad_)
        throw Failure("no virtual pad is attached (gamepad attach first)");
    if (action == "detach") {
        pad_.reset();
        Frame();
    } else if (action == "press" || action == "hold" || action == "release") {
        // The number of words depends on the action, so it is checked here for each one.
        if (a.size() != 2)
            throw Failure("gamepad " + action + " takes one button");
        std::optional<GamepadButton> button = GamepadButtonFromName(a[1]);
        if (!button)
            throw Failure("no pad button named '" + a[1] + "'");
        // Both press and hold push the button down. Press lets it go again after one frame, while
        // hold leaves it down until a release step.
        pad_->SetButton(*button, action != "release");
        Frame();
        if (action == "press") {
            pad_->SetButton(*button, false);
            Frame();
        }
    } else if (action == "axis") {
        if (a.size() != 3)
            throw Failure("gamepad axis takes an axis and a value");
        std::optional<GamepadAxis> axis = GamepadAxisFromName(a[1]);
        if (!axis)
            throw Failure("no pad axis named '" + a[1] + "'");
        pad_->SetAxis(*axis, Number(a[2], "the axis value"));
        Frame();
    } else {
        throw Failure("gamepad attach, detach, press, hold, release or axis, not '" + action + "'");
    }
}

void ScriptRunner::Screenshot(const ScriptStep& step) {
    if (!options_.renderer || !options_.readPixels)
        throw Failure("screenshots need --offscreen (this run draws nothing)");
    std::filesystem::path file = step.args[0];
    if (file.is_relative())
        file = options_.screenshotFolder / file;
    // The frame that draws is an ordinary one, so the picture shows the game as it plays.
    app_.SetRenderBackend(options_.renderer);
    Frame();
    // The renderer is attached for that single frame, and the frames that follow draw nothing
    // again.
    app_.SetRenderBackend(nullptr);
    try {
        WritePng(options_.readPixels(), file);
    } catch (const RenderError& e) {
        throw Failure(e.what());
    }
    *log_ << "saved " << file.string() << '\n';
}

// A game without the callback and a scene without the car give the same failure, so callers can
// rely on a value.
float ScriptRunner::HullDamage() const {
    std::optional<float> damage =
        options_.hullDamage ? options_.hullDamage(app_.CurrentScene()) : std::optional<float>{};
    if (!damage)
        throw Failure("scene " + app_.CurrentScene().Name() + " has no car of the player's");
    return *damage;
}

int ScriptRunner::Coins() const {
    std::optional<int> coins =
        options_.coins ? options_.coins(app_.CurrentScene()) : std::optional<int>{};
    if (!coins)
        throw Failure("scene " + app_.CurrentScene().Name() + " has no wallet");
    return *coins;
}

// With one word the test is equality; with two, the first is the operator. The last word is the
// number in both cases.
bool ScriptRunner::Passes(double value, const std::vector<std::string>& words) const {
    std::string op = words.size() == 2 ? words[0] : "=";
    if (op != "=" && op != ">=" && op != "<=")
        throw Failure("compare with =, >= or <=, not '" + op + "'");
    double want = Number(words.back(), "the expected value");
    // Equality allows a difference just under 0.0001, so the word 0.3 matches a float that holds
    // 0.30000001. The other two operators compare exactly.
    return op == "=" ? std::abs(value - want) < 1e-4 : op == ">=" ? value >= want : value <= want;
}

// The message always shows an operator: for the single word 5 it reads "expected = 5".
void ScriptRunner::Compare(const std::string& seen, double value,
                           const std::vector<std::string>& words) {
    if (!Passes(value, words))
        throw Failure(seen + ", expected " + (words.size() == 2 ? words[0] : "=") + " " +
                      words.back());
}

}  // namespace crumple::platform
