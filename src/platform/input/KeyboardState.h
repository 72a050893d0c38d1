#pragma once

#include <bitset>
#include <cstddef>

namespace crumple::platform {

/// The keys the game listens to.
enum class Key { Up, Down, Left, Right, W, A, S, D, Space, LeftShift, RightShift, Count };

/// Which keys are held down right now. A window backend fills it from its key events; tests set
/// it directly.
class KeyboardState {
public:
    void Press(Key key) { down_.set(Index(key)); }
    void Release(Key key) { down_.reset(Index(key)); }
    void ReleaseAll() { down_.reset(); }
    bool IsDown(Key key) const { return down_.test(Index(key)); }

private:
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
    std::bitset<static_cast<std::size_t>(Key::Count)> down_;
};

}  // namespace crumple::platform
