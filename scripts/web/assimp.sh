# Assimp with the glTF 2 importer only and no exporters: the game loads its models, the
# generators that write them run on the desktop.
# shellcheck shell=bash
package=assimp

build_it() {
  local src="$1"
  # Debian's packaging makes Draco mandatory; the game's models use no Draco compression.
  sed -i 's/find_package(draco CONFIG REQUIRED)/find_package(draco CONFIG QUIET)/' \
    "$src/code/CMakeLists.txt"
  # Debian builds Assimp against packaged header-only libraries; emcc gets copies of them, not
  # the host's whole include folder.
  mkdir -p headers
  cp -r /usr/include/rapidjson /usr/include/utf8cpp/* headers/
  mkdir -p headers/stb && cp /usr/include/stb/stb_image.h headers/stb/
  PKG_CONFIG_LIBDIR="$WEB_PREFIX/lib/pkgconfig" emcmake cmake "$src" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$WEB_PREFIX" \
    -DCMAKE_CXX_FLAGS="$WEB_CXXFLAGS -I$PWD/headers" -DCMAKE_C_FLAGS="$WEB_CFLAGS" \
    -DBUILD_SHARED_LIBS=OFF -DASSIMP_BUILD_ZLIB=OFF -DZLIB_LIBRARY="$WEB_PREFIX/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$WEB_PREFIX/include" -DASSIMP_BUILD_ALL_IMPORTERS_BY_DEFAULT=OFF \
    -DASSIMP_BUILD_GLTF_IMPORTER=ON -DASSIMP_BUILD_ALL_EXPORTERS_BY_DEFAULT=OFF \
    -DASSIMP_NO_EXPORT=ON -DASSIMP_BUILD_TESTS=OFF -DASSIMP_BUILD_ASSIMP_TOOLS=OFF \
    -DASSIMP_BUILD_SAMPLES=OFF -DASSIMP_BUILD_DRACO=OFF -DASSIMP_WARNINGS_AS_ERRORS=OFF \
    -DASSIMP_INSTALL_PDB=OFF -DASSIMP_IGNORE_GIT_HASH=ON
  cmake --build . -j "$JOBS"
  cmake --install .
}
