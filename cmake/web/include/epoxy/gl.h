#pragma once

// The browser build's stand-in for libepoxy's GL header: WebGL 2 is OpenGL ES 3.0, whose entry
// points Emscripten declares and links itself.
#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() {
    return false;
}

inline int epoxy_gl_version() {
    return 30;
}
