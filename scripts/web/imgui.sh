# Dear ImGui's core with its SDL2 and OpenGL ES 3 backends (SDL2 from this prefix).
# shellcheck shell=bash
package=imgui

build_it() {
  local src="$1" f
  for f in imgui imgui_draw imgui_tables imgui_widgets; do
    em++ $WEB_CXXFLAGS -I"$src" -c "$src/$f.cpp" -o "$f.o"
  done
  em++ $WEB_CXXFLAGS -I"$src" -I"$WEB_PREFIX/include/SDL2" -c "$src/backends/imgui_impl_sdl.cpp" \
    -o imgui_impl_sdl.o
  em++ $WEB_CXXFLAGS -DIMGUI_IMPL_OPENGL_ES3 -I"$src" -c "$src/backends/imgui_impl_opengl3.cpp" \
    -o imgui_impl_opengl3.o
  emar rcs libimgui.a ./*.o
  mkdir -p "$WEB_PREFIX/lib" "$WEB_PREFIX/include/imgui/backends"
  cp libimgui.a "$WEB_PREFIX/lib/"
  cp "$src"/{imgui.h,imconfig.h,imgui_internal.h,imstb_rectpack.h,imstb_textedit.h,imstb_truetype.h} \
    "$WEB_PREFIX/include/imgui/"
  cp "$src"/backends/imgui_impl_{sdl,opengl3}.h "$WEB_PREFIX/include/imgui/backends/"
}
