# Applied to the project's own targets only; outside headers come in as SYSTEM.
add_library(crumple_warnings INTERFACE)
target_compile_options(crumple_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow
  -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual)
if(EMSCRIPTEN)
  # EM_ASM's JavaScript names its arguments $0, $1, ...
  target_compile_options(crumple_warnings INTERFACE -Wno-dollar-in-identifier-extension)
endif()
if(CRUMPLE_WERROR)
  target_compile_options(crumple_warnings INTERFACE -Werror)
endif()
