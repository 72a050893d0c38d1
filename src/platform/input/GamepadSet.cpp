/*
 * Keeps the connected pads in one vector, searched by id; connecting or disconnecting may move
 * them, so references handed out earlier may dangle.
 */
#include "platform/input/GamepadSet.h"

#include <algorithm>

namespace crumple::platform {

Gamepad& GamepadSet::Connect(int id, std::string name) {
    // A known id keeps its pad and state; the new name is ignored.
    if (Gamepad* known = Find(id))
        return *known;
    Gamepad pad;
    pad.id = id;
    pad.name = std::move(name);
    pads_.push_back(std::move(pad));
    return pads_.back();
}

void GamepadSet::Disconnect(int id) {
    std::erase_if(pads_, [id](const Gamepad& p) { return p.id == id; });
}

Gamepad* GamepadSet::Find(int id) {
    auto it =
        std::find_if(pads_.begin(), pads_.end(), [id](const Gamepad& p) { return p.id == id; });
    return it == pads_.end() ? nullptr : &*it;
}

}  // namespace crumple::platform
