#pragma once

#include <string>

#include "platform/render/Texture.h"

namespace crumple::platform::gl {

/// The colour of the bound read framebuffer, rows from the top (GL's start at the bottom).
Texture ReadFramebuffer(int width, int height, std::string name);

}  // namespace crumple::platform::gl
