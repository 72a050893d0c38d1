# Shared by scripts/setup-web and the per-library scripts beside this file: where the cache is,
# a writable Emscripten, Debian's sources, and the stamps that skip a library already built.
# shellcheck shell=bash

WEB_CACHE="${CRUMPLE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/crumple-web}"
WEB_PREFIX="$WEB_CACHE/prefix"
WEB_SOURCES="$WEB_CACHE/sources"
WEB_WORK="$WEB_CACHE/work"
# Debian's Emscripten keeps a frozen cache under /usr/share; the libraries it builds on demand
# (the WebGL 2 variant of its GL layer, libc++ with exceptions) need a writable copy.
export EM_CONFIG="$WEB_CACHE/emscripten/config"
export EM_CACHE="$WEB_CACHE/emscripten/cache"
# emcc's JavaScript tools need Debian's node modules (acorn), which node does not search.
export NODE_PATH=/usr/share/nodejs
JOBS="${JOBS:-$(nproc)}"

# Flags every library is compiled with; a change to them rebuilds every library.
WEB_CFLAGS="-O2"
WEB_CXXFLAGS="-O2 -fexceptions"

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
  local packages=(emscripten chromium dpkg-dev tcl cmake ninja-build python3 pkg-config
    libstb-dev nlohmann-json3-dev libcli11-dev rapidjson-dev libutfcpp-dev)
  local missing=()
  for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "setup-web: installing ${missing[*]}"
    as_root apt-get update -q
    DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -q --no-install-recommends \
      "${missing[@]}"
  fi
}

# apt-get source needs deb-src entries. They are added for the very archives the machine
# already installs from, so the sources match the binaries.
add_source_archive() {
  if grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return
  fi
  local list=/etc/apt/sources.list.d/crumple-web-sources.sources
  echo "setup-web: adding source entries for the machine's archives in $list"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -n '/^Types:/,$p' /etc/apt/sources.list.d/debian.sources |
      sed 's/^Types:.*/Types: deb-src/' | as_root tee "$list" >/dev/null
  else
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      as_root tee /etc/apt/sources.list.d/crumple-web-sources.list >/dev/null
  fi
  as_root apt-get update -q
}

prepare_emscripten() {
  mkdir -p "$(dirname "$EM_CONFIG")" "$WEB_PREFIX/stamps" "$WEB_SOURCES" "$WEB_WORK"
  if [ ! -f "$EM_CONFIG" ]; then
    sed -e 's/^FROZEN_CACHE *=.*/FROZEN_CACHE = False/' /usr/share/emscripten/.emscripten \
      >"$EM_CONFIG"
    printf '\nCACHE = %s\n' "'$EM_CACHE'" >>"$EM_CONFIG"
  fi
  if [ ! -d "$EM_CACHE" ]; then
    cp -r /usr/share/emscripten/cache "$EM_CACHE.partial"
    mv "$EM_CACHE.partial" "$EM_CACHE"
  fi
}

# The version apt would fetch for a source package.
source_version() {
  apt-cache showsrc "$1" | awk '/^Version:/ { print $2; exit }'
}

# Unpacks Debian's source of a package (patches applied) and prints its folder.
fetch_source() {
  local package="$1" version="$2"
  local folder="$WEB_SOURCES/$package-$version"
  if [ ! -d "$folder" ]; then
    local download="$WEB_SOURCES/download-$package"
    rm -rf "$download" && mkdir -p "$download"
    (cd "$download" && apt-get source -q --download-only "$package=$version" >&2)
    dpkg-source -x "$download"/*.dsc "$folder.partial" >&2
    mv "$folder.partial" "$folder"
    # dpkg-source leaves links to the upstream tarballs beside the folder.
    rm -rf "$download" "$WEB_SOURCES/${package}_"*
  fi
  echo "$folder"
}

# Runs the sourced library script's build_it in a fresh work folder unless the stamp says this
# source version was built with these flags and this script already.
build_library() {
  local name="$1" version="" stamp
  if [ -n "${package:-}" ]; then
    version="$(source_version "$package")"
    [ -n "$version" ] || { echo "setup-web: no source package $package" >&2; exit 1; }
  fi
  stamp="$version $(cat "$here/web/common.sh" "$here/web/$name.sh" | sha256sum | cut -c1-16)"
  if [ "$(cat "$WEB_PREFIX/stamps/$name" 2>/dev/null)" = "$stamp" ]; then
    return
  fi
  echo "setup-web: building $name ${version:+(${package} $version)}"
  local src=""
  [ -z "${package:-}" ] || src="$(fetch_source "$package" "$version")"
  local work="$WEB_WORK/$name"
  rm -rf "$work" && mkdir -p "$work"
  local started=$SECONDS
  (cd "$work" && build_it "$src")
  rm -rf "$work"
  echo "$stamp" >"$WEB_PREFIX/stamps/$name"
  echo "setup-web: $name built in $((SECONDS - started)) s"
  unset package
}
