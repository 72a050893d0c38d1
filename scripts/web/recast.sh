# Recast (navigation mesh building) and Detour (path queries).
# shellcheck shell=bash
package=recastnavigation

build_it() {
  emcmake cmake "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$WEB_PREFIX" \
    -DCMAKE_CXX_FLAGS="$WEB_CXXFLAGS" -DBUILD_SHARED_LIBS=OFF -DRECASTNAVIGATION_DEMO=OFF \
    -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF
  cmake --build . -j "$JOBS"
  cmake --install .
}
