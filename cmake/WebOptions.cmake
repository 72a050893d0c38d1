# Compile and link options of the browser build.
# C++ exceptions: the game catches its data errors.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# -O2 rather than Release's -O3: much the same speed in the browser for a smaller download.
# The link optimises the WebAssembly for size (-Oz), about 7 % smaller for the same frame rate.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
add_link_options($<$<CONFIG:Release>:-Oz>)
# clang 14 finds the coroutine traits of libc++ 13 under std::experimental and warns that the
# next release will not (platform/core/Coroutine.h picks the standard header where it exists).
add_compile_options(-Wno-deprecated-experimental-coroutine)
