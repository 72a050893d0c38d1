# libmd's MD5, for the wallet's tag on the web (OpenSSL's libcrypto would add megabytes). Only
# md5.c is needed; its configure does not know emcc's target, and the file needs no settings.
# shellcheck shell=bash
package=libmd

build_it() {
  local src="$1"
  : >config.h
  emcc $WEB_CFLAGS -I. -I"$src/include" -c "$src/src/md5.c" -o md5.o
  emar rcs libmd.a md5.o
  mkdir -p "$WEB_PREFIX/lib" "$WEB_PREFIX/include"
  cp libmd.a "$WEB_PREFIX/lib/"
  cp "$src/include/md5.h" "$WEB_PREFIX/include/"
}
