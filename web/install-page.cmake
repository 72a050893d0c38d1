# Puts the page's files beside the game's crumple.html, .js, .wasm and .data, and stamps the
# service worker with a version made from what was built, so that phones replace their copy.
#   cmake -DOUT=build/web -P web/install-page.cmake
if(NOT OUT OR NOT IS_DIRECTORY "${OUT}")
  message(FATAL_ERROR "install-page: OUT must name the folder the game was built into (got '${OUT}')")
endif()
set(WEB "${CMAKE_CURRENT_LIST_DIR}")
set(ASSETS "${WEB}/../assets")

file(COPY "${WEB}/page.js" "${WEB}/manifest.webmanifest" DESTINATION "${OUT}")
file(COPY "${WEB}/icons" DESTINATION "${OUT}")
file(COPY "${ASSETS}/ui/logo.png" DESTINATION "${OUT}")

set(stamp "")
foreach(name crumple.html crumple.js crumple.wasm crumple.data page.js manifest.webmanifest)
  if(NOT EXISTS "${OUT}/${name}")
    message(FATAL_ERROR "install-page: ${OUT}/${name} is missing: build the game first")
  endif()
  file(SHA256 "${OUT}/${name}" hash)
  string(APPEND stamp "${hash}")
endforeach()
string(SHA256 version "${stamp}")
string(SUBSTRING "${version}" 0 16 CRUMPLE_WEB_VERSION)
configure_file("${WEB}/sw.js" "${OUT}/sw.js" @ONLY)
