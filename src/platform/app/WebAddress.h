#pragma once

#include <string>
#include <string_view>

namespace crumple::platform {

/// Whether `address` is one the game may hand to the browser: an http or https address (the
/// scheme in any case) with something after the scheme, and no control characters.
bool IsWebAddress(std::string_view address);

/// `text` with every byte but letters, digits and "-._~" written as %XX, to be one query value.
std::string PercentEncoded(std::string_view text);

}  // namespace crumple::platform
