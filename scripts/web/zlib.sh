# zlib and its contrib minizip (Assimp reads zipped glTF through it). The dfsg tree's CMake
# file lists no sources, so the C files are compiled directly.
# shellcheck shell=bash
package=zlib

build_it() {
  local src="$1" f
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
    inftrees trees uncompr zutil; do
    emcc $WEB_CFLAGS -DHAVE_UNISTD_H -c "$src/$f.c" -o "$f.o"
  done
  emar rcs libz.a ./*.o && rm ./*.o
  for f in ioapi unzip zip; do
    emcc $WEB_CFLAGS -DIOAPI_NO_64 -I"$src" -c "$src/contrib/minizip/$f.c" -o "$f.o"
  done
  emar rcs libminizip.a ./*.o
  mkdir -p "$WEB_PREFIX/lib" "$WEB_PREFIX/include/minizip"
  cp libz.a libminizip.a "$WEB_PREFIX/lib/"
  cp "$src/zlib.h" "$src/zconf.h" "$WEB_PREFIX/include/"
  cp "$src"/contrib/minizip/{ioapi.h,unzip.h,zip.h,crypt.h} "$WEB_PREFIX/include/minizip/"
  write_pkgconfig
}

# Assimp finds minizip through pkg-config.
write_pkgconfig() {
  mkdir -p "$WEB_PREFIX/lib/pkgconfig"
  cat >"$WEB_PREFIX/lib/pkgconfig/minizip.pc" <<PC
prefix=$WEB_PREFIX
Name: minizip
Description: zip and unzip through zlib
Version: 1.2.13
Libs: -L\${prefix}/lib -lminizip -lz
Cflags: -I\${prefix}/include/minizip
PC
}
