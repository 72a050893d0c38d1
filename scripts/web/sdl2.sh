# SDL2 with its Emscripten video, audio-less (OpenAL plays the sound) and joystick drivers.
# shellcheck shell=bash
package=libsdl2

build_it() {
  emcmake cmake "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$WEB_PREFIX" \
    -DCMAKE_C_FLAGS="$WEB_CFLAGS" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  cmake --build . -j "$JOBS"
  cmake --install .
}
