# Every outside library is wrapped in an imported target, so the rest of the build
# names one target per library and never a raw include path.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

find_package(nlohmann_json 3.10 REQUIRED)
find_package(CLI11 REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(SQLite3 REQUIRED)

pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
add_library(crumple::bullet ALIAS PkgConfig::BULLET)

find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
add_library(crumple_recast INTERFACE)
target_include_directories(crumple_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(crumple_recast INTERFACE ${DETOUR_LIBRARY} ${RECAST_LIBRARY})
add_library(crumple::recast ALIAS crumple_recast)

# Window and input (SDL2), GL and EGL entry points (libepoxy), glTF models (Assimp), images (stb).
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
add_library(crumple::sdl2 ALIAS PkgConfig::SDL2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
add_library(crumple::epoxy ALIAS PkgConfig::EPOXY)
pkg_check_modules(ASSIMP REQUIRED IMPORTED_TARGET assimp)
add_library(crumple::assimp ALIAS PkgConfig::ASSIMP)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
add_library(crumple::stb ALIAS PkgConfig::STB)
# PNG pictures are deflated by zlib, at a faster level than stb's writer offers.
find_package(ZLIB REQUIRED)
add_library(crumple::zlib ALIAS ZLIB::ZLIB)

# Sound: the sound card and the loopback recorder (OpenAL Soft); Ogg Vorbis comes from stb.
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
add_library(crumple::openal ALIAS PkgConfig::OPENAL)

if(CRUMPLE_TESTS)
  find_package(GTest REQUIRED)
endif()
if(CRUMPLE_BENCH)
  find_package(benchmark REQUIRED)
endif()

# The interface: Dear ImGui's core from the package; our own renderer draws its lists on GL 3.3
# and ES 3.0 alike.
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
add_library(crumple::imgui ALIAS PkgConfig::IMGUI)
