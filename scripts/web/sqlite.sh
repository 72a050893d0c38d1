# SQLite as its one-file amalgamation, which its configure makes with tclsh. No threads in the
# browser, and no extension loading.
# shellcheck shell=bash
package=sqlite3

build_it() {
  "$1/configure" --disable-tcl --disable-readline >/dev/null
  make -j "$JOBS" sqlite3.c >/dev/null
  emcc $WEB_CFLAGS -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c sqlite3.c -o sqlite3.o
  emar rcs libsqlite3.a sqlite3.o
  mkdir -p "$WEB_PREFIX/lib" "$WEB_PREFIX/include"
  cp libsqlite3.a "$WEB_PREFIX/lib/"
  cp sqlite3.h "$WEB_PREFIX/include/"
}
