#pragma once

#include <string>
#include <string_view>

namespace crumple::platform {

// The text as it may safely go to a terminal or a log: every byte a terminal could act on or
// that is not UTF-8 is written as \xNN. That covers control characters (tab and newline
// included, so one value stays on one line), C1 controls, invisible and direction-changing
// code points, and broken or overlong UTF-8. Everything else, backslashes included, stays as
// it is, so escaping text twice changes nothing.
std::string Printable(std::string_view bytes);

}  // namespace crumple::platform
