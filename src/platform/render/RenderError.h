#pragma once

#include <stdexcept>

namespace crumple::platform {

/// A window, GL context or picture that cannot be made or written; its message says which and why.
class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace crumple::platform
