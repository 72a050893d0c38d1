/*
 * Feeds the shared input state from SDL in two ways. Key, mouse, touch and window events are
 * translated as they arrive, with the left mouse button and the wheel turned into fingers, while
 * pads are polled once per frame. Device events open and close pads, keeping the SDL handles here
 * and the pad states in the shared set under the same instance id. Events handled before
 * BeginFrame count in the frame it starts; later ones wait for the next.
 */
#include "platform/input/sdl/SdlInputBackend.h"

#include "platform/input/sdl/SdlGamepadCodes.h"

#include <algorithm>
#include <optional>
#include <string>

namespace crumple::platform {

namespace {

std::optional<Key> KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_F12:
            return Key::F12;
        case SDLK_LCTRL:
            return Key::LeftCtrl;
        case SDLK_RCTRL:
            return Key::RightCtrl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        default:
            break;
    }
    // Letters and digits by what the key shows, so a rebinding reads as the key's label.
    if ((code >= SDLK_a && code <= SDLK_z) || (code >= SDLK_0 && code <= SDLK_9)) {
        // Key names use capitals, so 'c' (99) becomes 99 - 97 + 65 = 67, 'C'. Digits lie below
        // SDLK_a and pass unchanged.
        char c = static_cast<char>(code >= SDLK_a ? code - SDLK_a + 'A' : code);
        return KeyFromName(std::string(1, c));
    }
    return std::nullopt;
}

// SDL axes run from -32768 to 32767, so the lowest value divides to slightly under -1 and needs
// the clamp.
float Axis(SDL_GameController* controller, SDL_GameControllerAxis axis) {
    return std::clamp(SDL_GameControllerGetAxis(controller, axis) / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

SdlInputBackend::SdlInputBackend(InputState& state) : state_(state) {
    // Without it pads simply never show up; the keyboard and touches still work.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SdlInputBackend::~SdlInputBackend() {
    // The handles must be closed while the controller subsystem is still running.
    for (auto& [id, controller] : controllers_)
        SDL_GameControllerClose(controller);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInputBackend::SetWindowSize(Vec2 windowUnits, Vec2 pixels) {
    windowUnits_ = windowUnits;
    pixels_ = pixels;
}

void SdlInputBackend::HandleEvent(const SDL_Event& event) {
    // Mouse events come in window units but touches are in pixels: with a window 800 units and
    // 1600 pixels wide, x = 100 becomes 200. A size not yet known scales by 1 rather than dividing
    // by zero.
    auto mouseAt = [this](int x, int y) {
        float sx = windowUnits_.x > 0 ? pixels_.x / windowUnits_.x : 1;
        float sy = windowUnits_.y > 0 ? pixels_.y / windowUnits_.y : 1;
        return Vec2{static_cast<float>(x) * sx, static_cast<float>(y) * sy};
    };
    // SDL gives finger positions as fractions of the window, so 0.25 across 1600 pixels is 400.
    auto fingerAt = [this](const SDL_TouchFingerEvent& f) {
        return Vec2{f.x * pixels_.x, f.y * pixels_.y};
    };
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Held keys send repeated down events; counting them would make one long press look
            // like many. Keys the game doesn't know are ignored.
            if (auto key = KeyOf(event.key.keysym.sym)) {
                if (event.type == SDL_KEYUP)
                    state_.keys.Release(*key);
                else if (!event.key.repeat)
                    state_.keys.Press(*key);
            }
            break;
        case SDL_FINGERDOWN:
            state_.touches.FingerDown(static_cast<int>(event.tfinger.fingerId),
                                      fingerAt(event.tfinger));
            break;
        case SDL_FINGERMOTION:
            state_.touches.FingerMove(static_cast<int>(event.tfinger.fingerId),
                                      fingerAt(event.tfinger));
            break;
        case SDL_FINGERUP:
            state_.touches.FingerUp(static_cast<int>(event.tfinger.fingerId),
                                    fingerAt(event.tfinger));
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also makes mouse events out of touches. Those are skipped, as the finger events
            // already report them.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                mouseDown_ = true;
                state_.touches.FingerDown(MouseFingerId, mouseAt(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID)
                break;
            state_.PointerMoved();
            // A hovering mouse touches nothing, so motion moves a finger only while the left
            // button is down.
            if (mouseDown_)
                state_.touches.FingerMove(MouseFingerId, mouseAt(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            // After a focus loss mouseDown_ is already false and the touch cancelled, so a late
            // release does nothing.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
                mouseDown_) {
                mouseDown_ = false;
                state_.touches.FingerUp(MouseFingerId, mouseAt(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which != SDL_TOUCH_MOUSEID) {
                float notches = static_cast<float>(event.wheel.y);
                // A flipped wheel reports the opposite sign; negating it keeps the same turn
                // zooming the same way.
                if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                    notches = -notches;
                // The pinch is centred on the middle of the screen, wherever the pointer is.
                state_.touches.Wheel(pixels_ * 0.5f, notches);
            }
            break;
        case SDL_WINDOWEVENT:
            // Keys and fingers let go while the window is away never report it: drop them all.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                state_.keys.ReleaseAll();
                state_.touches.CancelAll();
                mouseDown_ = false;
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // For an added pad `which` is a device index; for a removed one it is the instance id.
            // The two are not interchangeable.
            OpenController(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseController(event.cdevice.which);
            break;
        default:
            break;
    }
}

void SdlInputBackend::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        HandleEvent(event);
}

void SdlInputBackend::OpenController(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller)
        return;
    int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (controllers_.contains(id)) {  // SDL reports pads present at start-up once more
        // SDL counts opens, so this gives back only the extra one and the stored handle stays
        // open.
        SDL_GameControllerClose(controller);
        return;
    }
    controllers_[id] = controller;
    const char* name = SDL_GameControllerName(controller);
    // Polled at once, so the new pad has its real stick and button state before the next
    // BeginFrame.
    Poll(controller, state_.gamepads.Connect(id, name ? name : "Game controller"));
}

void SdlInputBackend::CloseController(int instanceId) {
    auto it = controllers_.find(instanceId);
    if (it == controllers_.end())
        return;
    // The map entry holds the handle, so it is closed before the entry is erased.
    SDL_GameControllerClose(it->second);
    controllers_.erase(it);
    state_.gamepads.Disconnect(instanceId);
}

void SdlInputBackend::Poll(SDL_GameController* controller, Gamepad& pad) {
    pad.leftStickX = Axis(controller, SDL_CONTROLLER_AXIS_LEFTX);
    pad.leftStickY = Axis(controller, SDL_CONTROLLER_AXIS_LEFTY);
    // Triggers read 0 to 32767.
    pad.leftTrigger = std::max(0.0f, Axis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    pad.rightTrigger = std::max(0.0f, Axis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    // The old buttons must be copied before the loop overwrites them, as the presses are the
    // difference between two polls.
    auto before = pad.buttons;
    for (std::size_t i = 0; i < std::size(SdlButtonCodes); ++i)
        pad.buttons.set(i, SDL_GameControllerGetButton(controller, SdlButtonCodes[i]) != 0);
    // Keeps buttons that are down now and were up before: South held and East newly down gives
    // East alone.
    pad.pressed = pad.buttons & ~before;
}

bool SdlInputBackend::HasTouchScreen() const {
    for (int i = 0; i < SDL_GetNumTouchDevices(); ++i) {
        // Only direct devices are screens; a trackpad also counts as a touch device in SDL but is
        // not one.
        if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT)
            return true;
    }
    return false;
}

void SdlInputBackend::BeginFrame() {
    // Refreshes SDL's pad values first, so the polls below read this frame's state.
    SDL_GameControllerUpdate();
    for (auto& [id, controller] : controllers_) {
        if (Gamepad* pad = state_.gamepads.Find(id))
            Poll(controller, *pad);
    }
    // Turns the key and touch events gathered so far into this frame's input; the pads were done
    // above.
    state_.BeginFrame();
}

}  // namespace crumple::platform
