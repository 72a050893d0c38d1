#include "platform/input/sdl/SdlVirtualGamepad.h"

#include "platform/input/sdl/SdlGamepadCodes.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace crumple::platform {

SdlVirtualGamepad::SdlVirtualGamepad(const std::string& name) {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // In SDL's own axis and button order, so that SDL maps it as a standard pad.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = name.c_str();
    deviceIndex_ = SDL_JoystickAttachVirtualEx(&desc);
    if (deviceIndex_ < 0)
        throw std::runtime_error(std::string("cannot attach a virtual game pad: ") +
                                 SDL_GetError());
    // Its own mapping, in the order above. Without one SDL falls back to a default where it has
    // one: in the browser, the Gamepad API's standard layout, which numbers the buttons otherwise
    // (its button 6 is a trigger, not start). SDL keys mappings by the device's GUID less the
    // checksum of its name (bytes 2 and 3).
    SDL_JoystickGUID device = SDL_JoystickGetDeviceGUID(deviceIndex_);
    device.data[2] = device.data[3] = 0;
    char guid[33] = {};
    SDL_JoystickGetGUIDString(device, guid, sizeof guid);
    // The mapping names the pad as the game shows it; a comma would end the name early.
    std::string shown = name;
    std::replace(shown.begin(), shown.end(), ',', ' ');
    SDL_GameControllerAddMapping(
        (std::string(guid) + "," + shown +
         ",a:b0,b:b1,x:b2,y:b3,back:b4,guide:b5,start:b6,leftstick:b7,"
         "rightstick:b8,leftshoulder:b9,rightshoulder:b10,dpup:b11,dpdown:b12,dpleft:b13,"
         "dpright:b14,misc1:b15,paddle1:b16,paddle2:b17,paddle3:b18,paddle4:b19,touchpad:b20,"
         "leftx:a0,lefty:a1,rightx:a2,righty:a3,lefttrigger:a4,righttrigger:a5,")
            .c_str());
    joystick_ = SDL_JoystickOpen(deviceIndex_);
    if (!joystick_) {
        std::string error = SDL_GetError();
        SDL_JoystickDetachVirtual(deviceIndex_);
        throw std::runtime_error("cannot open the virtual game pad: " + error);
    }
    SetAxis(GamepadAxis::LeftTrigger, 0);
    SetAxis(GamepadAxis::RightTrigger, 0);
}

SdlVirtualGamepad::~SdlVirtualGamepad() {
    SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    // Device indices shift as pads come and go; find ours again by its instance id.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id) {
            SDL_JoystickDetachVirtual(i);
            return;
        }
    }
}

void SdlVirtualGamepad::SetAxis(GamepadAxis axis, float value) {
    bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
    // SDL maps a virtual pad's triggers from the whole axis range (-32768 released, 32767
    // fully down) onto the controller's 0 to 32767.
    long raw = trigger ? std::lround(std::clamp(value, 0.0f, 1.0f) * 65535 - 32768)
                       : std::lround(std::clamp(value, -1.0f, 1.0f) * 32767);
    SDL_JoystickSetVirtualAxis(joystick_, static_cast<int>(axis), static_cast<Sint16>(raw));
}

void SdlVirtualGamepad::SetButton(GamepadButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, SdlButtonCodes[static_cast<int>(button)], down ? 1 : 0);
}

}  // namespace crumple::platform
