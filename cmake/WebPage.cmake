# The browser build's page: build/web/crumple.{html,js,wasm,data} with the game's data files,
# the playthrough scripts (at /scripts/) and the interface's fonts preloaded, plus the page's own
# static files from web/ (manifest, icons, service worker).
set(CRUMPLE_WEB_OUT "${PROJECT_SOURCE_DIR}/build/web" CACHE PATH "Where the page is written")
set(WEB_SHELL "${PROJECT_SOURCE_DIR}/web/shell.html")
if(NOT EXISTS "${WEB_SHELL}")
  set(WEB_SHELL "${PROJECT_SOURCE_DIR}/cmake/web/shell.html")
endif()
set(SAVED_DATA_JS "${PROJECT_SOURCE_DIR}/src/platform/prefs/web/SavedData.js")

# SHELL: keeps CMake from merging the repeated --preload-file words.
set(WEB_PRELOAD
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/tests/playthroughs@/scripts"
  "SHELL:--exclude-file *CMakeLists.txt"
  "SHELL:--exclude-file *.cpp")

set_target_properties(crumple PROPERTIES SUFFIX ".html"
  RUNTIME_OUTPUT_DIRECTORY "${CRUMPLE_WEB_OUT}")
target_link_options(crumple PRIVATE
  # WebGL 2 is OpenGL ES 3.0.
  -sFULL_ES3=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
  -lidbfs.js -lopenal
  "-sEXPORTED_RUNTIME_METHODS=['FS','callMain']"
  -sMINIFY_HTML=0
  "SHELL:--shell-file ${WEB_SHELL}"
  "SHELL:--pre-js ${SAVED_DATA_JS}"
  ${WEB_PRELOAD})
set_property(TARGET crumple APPEND PROPERTY LINK_DEPENDS "${WEB_SHELL}" "${SAVED_DATA_JS}")

# The page's static files beside it, by the page's own install step where it has one.
if(EXISTS "${PROJECT_SOURCE_DIR}/web/install-page.cmake")
  add_custom_command(TARGET crumple POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DOUT=${CRUMPLE_WEB_OUT} -P "${PROJECT_SOURCE_DIR}/web/install-page.cmake")
endif()
