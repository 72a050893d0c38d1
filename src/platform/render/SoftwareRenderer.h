#pragma once

#include <string_view>

namespace crumple::platform {

/// Whether a GL renderer's name (its GL_RENDERER string) is one that draws on the CPU: Mesa's
/// llvmpipe, softpipe or swrast.
bool IsSoftwareRenderer(std::string_view name);

}  // namespace crumple::platform
