# Applied to the project's own targets only; outside headers come in as SYSTEM.
add_library(crumple_warnings INTERFACE)
target_compile_options(crumple_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow
  -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual)
if(CRUMPLE_WERROR)
  target_compile_options(crumple_warnings INTERFACE -Werror)
endif()
