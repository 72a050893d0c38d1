# Bullet's collision, dynamics and linear maths: the parts the game's physics uses.
# shellcheck shell=bash
package=bullet

build_it() {
  emcmake cmake "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$WEB_PREFIX" \
    -DCMAKE_CXX_FLAGS="$WEB_CXXFLAGS" -DBUILD_SHARED_LIBS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET3=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON
  cmake --build . -j "$JOBS"
  cmake --install .
}
