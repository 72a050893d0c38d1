# The browser build's outside libraries, under the same target names as Dependencies.cmake:
# compiled with emcc from Debian's source packages by scripts/setup-web into a prefix outside
# the tree. WebGL 2, OpenAL (WebAudio) and the browser's file systems come with Emscripten.
set(CRUMPLE_WEB_CACHE "$ENV{CRUMPLE_WEB_CACHE}")
if(NOT CRUMPLE_WEB_CACHE)
  if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(CRUMPLE_WEB_CACHE "$ENV{XDG_CACHE_HOME}/crumple-web")
  else()
    set(CRUMPLE_WEB_CACHE "$ENV{HOME}/.cache/crumple-web")
  endif()
endif()
set(CRUMPLE_WEB_PREFIX "${CRUMPLE_WEB_CACHE}/prefix" CACHE PATH
  "Where scripts/setup-web installed the libraries built for the browser")
if(NOT EXISTS "${CRUMPLE_WEB_PREFIX}/stamps/headers")
  message(FATAL_ERROR "No browser libraries in ${CRUMPLE_WEB_PREFIX}: run scripts/setup-web")
endif()
set(WEB_INCLUDE "${CRUMPLE_WEB_PREFIX}/include")
set(WEB_LIB "${CRUMPLE_WEB_PREFIX}/lib")

# web_library(NAME INCLUDES dir... LIBS file-or-flag...): an interface target on the prefix.
function(web_library name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(ARG_INCLUDES)
    target_include_directories(${name} SYSTEM INTERFACE ${ARG_INCLUDES})
  endif()
  if(ARG_LIBS)
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
  endif()
  if(ARG_OPTIONS)
    target_link_options(${name} INTERFACE ${ARG_OPTIONS})
  endif()
endfunction()

# No threads are used in the browser; the target exists for the libraries that name it.
web_library(Threads::Threads)
web_library(nlohmann_json::nlohmann_json INCLUDES ${WEB_INCLUDE})
web_library(CLI11::CLI11 INCLUDES ${WEB_INCLUDE})
web_library(SQLite::SQLite3 INCLUDES ${WEB_INCLUDE} LIBS ${WEB_LIB}/libsqlite3.a)
web_library(crumple::md INCLUDES ${WEB_INCLUDE} LIBS ${WEB_LIB}/libmd.a)
web_library(crumple::bullet INCLUDES ${WEB_INCLUDE}/bullet
  LIBS ${WEB_LIB}/libBulletDynamics.a ${WEB_LIB}/libBulletCollision.a ${WEB_LIB}/libLinearMath.a)
web_library(crumple::recast INCLUDES ${WEB_INCLUDE}/recastnavigation
  LIBS ${WEB_LIB}/libDetour.a ${WEB_LIB}/libRecast.a)
web_library(crumple::sdl2 INCLUDES ${WEB_INCLUDE}/SDL2 LIBS ${WEB_LIB}/libSDL2.a)
web_library(crumple::assimp INCLUDES ${WEB_INCLUDE}
  LIBS ${WEB_LIB}/libassimp.a ${WEB_LIB}/libminizip.a ${WEB_LIB}/libz.a)
web_library(crumple::zlib INCLUDES ${WEB_INCLUDE} LIBS ${WEB_LIB}/libz.a)
web_library(crumple::openal OPTIONS -lopenal)

# WebGL 2 is OpenGL ES 3.0. The GL code names libepoxy's header, which on the desktop declares
# the same entry points; here a header of that name declares them from ES 3.
web_library(crumple::epoxy INCLUDES ${CMAKE_SOURCE_DIR}/cmake/web/include)

# stb is headers only; Debian's shared library carries its code on the desktop, a unit of our
# own compiles it here.
add_library(crumple_stb STATIC ${CMAKE_SOURCE_DIR}/cmake/web/StbImplementation.c)
target_include_directories(crumple_stb SYSTEM PUBLIC ${WEB_INCLUDE}/stb)
target_compile_options(crumple_stb PRIVATE -w)
add_library(crumple::stb ALIAS crumple_stb)

# Dear ImGui's core, one archive; our own renderer draws its lists.
web_library(crumple::imgui INCLUDES ${WEB_INCLUDE}/imgui LIBS ${WEB_LIB}/libimgui.a)
