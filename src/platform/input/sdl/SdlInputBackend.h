#pragma once

#include <map>

#include "platform/core/Vec2.h"
#include "platform/input/InputBackend.h"
#include "platform/input/InputState.h"

union SDL_Event;
struct _SDL_GameController;

namespace crumple::platform {

/// Feeds an InputState from SDL: key events through their key names, finger events as touches,
/// the left mouse button as one more touch (ignoring the mouse events SDL makes up from
/// fingers), and game controllers opened and closed as they are plugged in and out.
///
/// The window's event pump hands every event to HandleEvent; a run without a window calls
/// PollEvents instead. Starts SDL's game-controller subsystem for as long as it lives.
class SdlInputBackend : public InputBackend {
public:
    /// The touch id the mouse uses; SDL's finger ids are never negative.
    static constexpr int MouseFingerId = -1;

    explicit SdlInputBackend(InputState& state);
    ~SdlInputBackend() override;
    SdlInputBackend(const SdlInputBackend&) = delete;
    SdlInputBackend& operator=(const SdlInputBackend&) = delete;

    /// The window in SDL's window units and its drawable area in pixels: mouse positions come
    /// in the first, touches are reported in the second.
    void SetWindowSize(Vec2 windowUnits, Vec2 pixels);

    void HandleEvent(const SDL_Event& event);
    /// Takes every pending SDL event and handles it; only for runs where no window pumps them.
    void PollEvents();
    /// Whether the machine has a touch screen, so that the on-screen controls should show.
    bool HasTouchScreen() const;
    /// Reads every pad's sticks, triggers and buttons, then starts the frame of the state.
    void BeginFrame() override;

private:
    void OpenController(int deviceIndex);
    void CloseController(int instanceId);
    void Poll(_SDL_GameController* controller, Gamepad& pad);

    InputState& state_;
    Vec2 windowUnits_ = {1280, 720};
    Vec2 pixels_ = {1280, 720};
    bool mouseDown_ = false;
    std::map<int, _SDL_GameController*> controllers_;  ///< by joystick instance id
};

}  // namespace crumple::platform
