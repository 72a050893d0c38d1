# The header-only libraries (JSON, the command line, stb) come from the machine's Debian
# packages; emcc gets copies of them, never the host's whole include folder.
# shellcheck shell=bash
package=""

build_it() {
  mkdir -p "$WEB_PREFIX/include/stb"
  cp -r /usr/include/nlohmann /usr/include/CLI "$WEB_PREFIX/include/"
  cp /usr/include/stb/*.h "$WEB_PREFIX/include/stb/"
  dpkg-query -W -f='${Package} ${Version}\n' nlohmann-json3-dev libcli11-dev libstb-dev \
    >"$WEB_PREFIX/include/header-versions"
}
