#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/script/Script.h"
#include "platform/core/Vec2.h"
#include "platform/input/InputState.h"
#include "platform/render/Texture.h"

namespace crumple::platform {

class App;
class RenderBackend;
class Scene;
class SceneObject;
class SdlInputBackend;
class SdlVirtualGamepad;
struct ScriptStep;
struct StepKind;

/// What a playthrough needs beyond the engine.
struct ScriptOptions {
    /// The drawable area the interface is laid out on and touches land on (pixels).
    Vec2 screenSize = {1280, 720};
    /// Draws the screenshots; null runs headless, where a screenshot step fails.
    RenderBackend* renderer = nullptr;
    /// The picture `renderer` drew last.
    std::function<Texture()> readPixels;
    /// Where relative screenshot names go.
    std::filesystem::path screenshotFolder;
    /// The coins in the scene's wallet, or nothing when the scene has none.
    std::function<std::optional<int>(Scene&)> coins;
    /// How dented the player's car is (its hull's damage), or nothing when there is no car.
    std::function<std::optional<float>(Scene&)> hullDamage;
    /// Turns the scene's main camera to a view ("follow", ...); answers what went wrong, or "".
    std::function<std::string(Scene&, const std::string&)> camera;
    /// Knocks cars out of the match at once, for a script that needs a result whatever the
    /// driving did: the words after `wreck`; answers what went wrong, or "".
    std::function<std::string(Scene&, const std::vector<std::string>&)> wreck;
    /// Every opponent's health by the car's name, as its floating bar shows it.
    std::function<std::map<std::string, int>(Scene&)> opponentHealth;
    /// The player's settings file, which the options screen writes; none fails expect-setting.
    std::optional<std::filesystem::path> settingsFile;
};

/// Plays a script against the running game in fixed frames of 1/60 s, as fast as the machine
/// goes: it owns the player's input (keys, touches, a virtual pad, the on-screen controls, the
/// autopilot) and checks what the player would see. Create it before the first scene loads, so
/// that every scene gets its input; an App takes one runner for its whole life.
class ScriptRunner {
public:
    static constexpr float FrameSeconds = 1.0f / 60;

    ScriptRunner(App& app, ScriptOptions options);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    /// Runs the steps up to the end or a quit step; returns nothing when every step passed, or
    /// what failed, starting with the step ("step 4 (line 9, expect-text): ...").
    std::optional<std::string> Run(const Script& script, std::ostream& log);

    /// Plays `script` a little at a time through Advance, for a caller whose frames come from
    /// elsewhere (the browser's animation frames). `log` must outlive the run.
    void Start(Script script, std::ostream& log);
    /// Plays on until at least one more frame of the game has run or the script has ended: a
    /// wait plays one frame per call, other steps their few frames at once. False once the
    /// script has ended, and Result says how.
    bool Advance();
    /// Once the script has ended: what Run would have returned.
    const std::optional<std::string>& Result() const { return result_; }

    /// One frame of the game with this frame's input.
    void Frame();

    bool Autopilot() const { return hands_->autopilot; }
    const InputState& Input() const { return hands_->input; }

private:
    class Failure;
    class PlayerDevice;
    /// What the player's hands do, shared with the scenes, which may outlive the runner.
    struct Hands {
        InputState input;
        bool autopilot = false;
    };

    /// A step that plays frames until something holds or its frames run out, one frame per
    /// Advance: the longest steps, which must not hold up a page.
    struct Waiting {
        int frames = 0;  ///< the most frames to play
        int played = 0;
        /// Checked before each frame; the wait ends once it holds. None plays every frame.
        std::function<bool()> passed;
        /// What failed, when `passed` still does not hold after the last frame.
        std::function<std::string()> failure;
        /// One more frame once `passed` holds, unless it held before the first frame.
        bool frameAfterLatePass = false;
    };

    // The table of step kinds holds the steps below.
    friend const StepKind* FindStepKind(const std::string& name);

    /// Plays the step through its kind's row of the table.
    void RunStep(const ScriptStep& step);
    /// Plays one frame of the wait, or ends it; throws Failure when it runs out.
    void Tick();
    void End(std::optional<std::string> result);

    // One per kind of step; a wait they start plays on in later calls of Advance.
    void Wait(const ScriptStep& step);
    void WaitUntilActive(const ScriptStep& step);
    void WaitUntilScene(const ScriptStep& step);
    void ExpectScene(const ScriptStep& step);
    /// hold, release or press.
    void UseButton(const ScriptStep& step);
    /// tap, drag or pinch.
    void Touch(const ScriptStep& step);
    void PressKey(const ScriptStep& step);
    void Gamepad(const ScriptStep& step);
    void Screenshot(const ScriptStep& step);
    void ExpectText(const ScriptStep& step);
    void ExpectActive(const ScriptStep& step);
    void ExpectCoins(const ScriptStep& step);
    void MarkCoins(const ScriptStep& step);
    void ExpectCoinsGained(const ScriptStep& step);
    void ExpectFill(const ScriptStep& step);
    void WaitUntilFill(const ScriptStep& step);
    void WaitUntilText(const ScriptStep& step);
    void MarkHealth(const ScriptStep& step);
    void ExpectOpponentHurt(const ScriptStep& step);
    void WaitUntilOpponentHurt(const ScriptStep& step);
    void ExpectHullDamage(const ScriptStep& step);
    void WaitUntilHullDamage(const ScriptStep& step);
    void Camera(const ScriptStep& step);
    void Wreck(const ScriptStep& step);
    void ExpectTimeScale(const ScriptStep& step);
    void ExpectSetting(const ScriptStep& step);
    void ExpectFocus(const ScriptStep& step);
    void MarkTime(const ScriptStep& step);
    void ExpectElapsed(const ScriptStep& step);
    void SetAutopilot(const ScriptStep& step);
    void ShowTouchControls(const ScriptStep& step);

    /// Plays until `passed` holds, checked before every frame; fails after the words' limit.
    void WaitUntil(const std::string& limitWord, std::function<bool()> passed,
                   std::function<std::string()> seen);
    /// Whether `value` passes the words "[=|>=|<=] NUMBER".
    bool Passes(double value, const std::vector<std::string>& words) const;
    std::map<std::string, int> OpponentHealth() const;
    /// The most health one opponent lost since mark-health, and which one.
    std::pair<std::string, int> WorstOpponentLoss() const;
    /// Checks `value` against the words "[=|>=|<=] NUMBER"; `seen` says what was found.
    void Compare(const std::string& seen, double value, const std::vector<std::string>& words);
    int Coins() const;
    /// How dented the player's car is; fails the step where the scene has no car of the player's.
    float HullDamage() const;
    void Frames(int count);
    void SceneChanged();
    SceneObject& Object(const std::string& path) const;
    Vec2 ToScreen(Vec2 reference) const;

    App& app_;
    ScriptOptions options_;
    std::shared_ptr<Hands> hands_ = std::make_shared<Hands>();
    InputState& input_ = hands_->input;
    std::unique_ptr<SdlInputBackend> padBackend_;
    std::unique_ptr<SdlVirtualGamepad> pad_;
    bool touchControls_ = false;
    const Scene* seenScene_ = nullptr;
    double markedTime_ = 0;
    int markedCoins_ = 0;
    std::map<std::string, int> markedHealth_;
    int nextFinger_ = 0;
    Script script_;
    std::size_t nextStep_ = 0;
    std::ostream* log_ = nullptr;
    std::optional<Waiting> waiting_;
    long long framesPlayed_ = 0;
    bool ended_ = true;
    std::optional<std::string> result_;
};

}  // namespace crumple::platform
