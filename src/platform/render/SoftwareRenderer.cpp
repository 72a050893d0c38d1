/*
 * A case-sensitive search anywhere in the name, so "Mesa llvmpipe" counts while an empty name does
 * not.
 */
#include "platform/render/SoftwareRenderer.h"

namespace crumple::platform {

bool IsSoftwareRenderer(std::string_view name) {
    for (std::string_view software : {"llvmpipe", "softpipe", "swrast"}) {
        if (name.find(software) != std::string_view::npos)
            return true;
    }
    return false;
}

}  // namespace crumple::platform
