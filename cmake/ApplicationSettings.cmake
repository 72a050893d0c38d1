# The application's package identifier: the store page the rate control opens names it.
set(CRUMPLE_APPLICATION_ID "games.crumple.arena" CACHE STRING "Package identifier of the application (letters, digits, '_' and '.')")
if(NOT CRUMPLE_APPLICATION_ID MATCHES "^[A-Za-z][A-Za-z0-9_]*(\\.[A-Za-z][A-Za-z0-9_]*)+$")
  message(FATAL_ERROR "CRUMPLE_APPLICATION_ID must be a package identifier such as games.crumple.arena")
endif()
