# The browser build, sourced by ./dev: `./dev web` and `./dev web-serve`.
# SDL2, SDL2_mixer and Bullet come from Debian's own source packages, built
# once with emscripten into build/web-deps/ and reused by every later run; the
# header-only libraries are Debian's headers, seen through a folder of links to
# just them (their CMake configs would add -isystem /usr/include, which breaks
# emscripten's sysroot).

WEB_PACKAGES=(
  emscripten nodejs dpkg-dev cmake ninja-build python3
  libstb-dev libtinyobjloader-dev nlohmann-json3-dev libglm-dev libcli11-dev fonts-dejavu-core
)
WEB_DEPS=build/web-deps
WEB_OUT=build/web/site
WEB_PORT=${WEB_PORT:-8080}
# 127.0.0.1 by default; WEB_BIND=0.0.0.0 lets a phone on the same network in.
WEB_BIND=${WEB_BIND:-127.0.0.1}
# Source package, the version this build was tried with, CMake options.
WEB_LIBRARIES=(
  "libsdl2 2.26.5 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF"
  "libsdl2-mixer 2.6.2 -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF
     -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF
     -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF
     -DSDL2MIXER_WAVE=ON"
  "bullet 3.24 -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF -DBUILD_CPU_DEMOS=OFF
     -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF
     -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON -DBUILD_BULLET3=OFF"
)

web_packages() {
  # deps() reads PACKAGES: here it sees the browser build's list.
  local PACKAGES=("${WEB_PACKAGES[@]}")
  deps
}

# A deb-src twin of every deb entry apt already uses, so `apt-get source`
# fetches from the same mirror with the same keyring.
web_source_entry() {
  apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -qx Sources && return 0
  local list=/etc/apt/sources.list.d/cargame-deb-src
  say "adding deb-src entries: $list.*"
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && awk 'BEGIN { RS = ""; ORS = "\n\n" }
                        /(^|\n)Types: deb(\n|$)/ { sub(/Types: deb/, "Types: deb-src"); print }' "$f"
  done >"$list.sources"
  [ -f /etc/apt/sources.list ] && sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >"$list.list"
  apt-get update -qq
}

# Unpacked source of one package, fetched once.
web_source() {
  local package=$1 version=$2
  local src=$WEB_DEPS/src
  mkdir -p "$src"
  local dir
  dir=$(find "$src" -maxdepth 1 -type d -name "*-${version}*" | head -1)
  if [ -z "$dir" ]; then
    (cd "$src" && apt-get source -qq "$package" >/dev/null)
    dir=$(find "$src" -maxdepth 1 -type d -name "*-${version}*" | head -1)
    [ -n "$dir" ] || { echo "apt-get source $package did not give version $version" >&2; return 1; }
  fi
  echo "$dir"
}

# One library built and installed into the prefix; a stamp naming its
# version and options makes a second run skip it.
web_library() {
  local package=$1 version=$2
  shift 2
  local prefix=$PWD/$WEB_DEPS/prefix
  local stamp=$WEB_DEPS/stamps/$package
  local want="$version $*"
  [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ] && return 0
  local dir
  dir=$(web_source "$package" "$version")
  say "building $package $version for the browser"
  local work=$WEB_DEPS/work/$package
  rm -rf "$work"
  emcmake cmake -S "$dir" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2" "$@" >"$WEB_DEPS/$package.log" 2>&1 \
    || { tail -30 "$WEB_DEPS/$package.log"; return 1; }
  cmake --build "$work" -j "$JOBS" >>"$WEB_DEPS/$package.log" 2>&1 \
    && cmake --install "$work" >>"$WEB_DEPS/$package.log" 2>&1 \
    || { tail -30 "$WEB_DEPS/$package.log"; return 1; }
  rm -rf "$work"
  mkdir -p "$WEB_DEPS/stamps"
  echo "$want" >"$stamp"
}

# Links to the header-only libraries' headers alone.
web_headers() {
  local inc=$WEB_DEPS/headers
  rm -rf "$inc"
  mkdir -p "$inc"
  local h
  for h in /usr/include/nlohmann /usr/include/glm /usr/include/CLI /usr/include/stb \
    /usr/include/tiny_obj_loader.h; do
    ln -s "$h" "$inc/"
  done
  # engine/gl reaches stb_truetype and stb_rect_pack without the stb/ folder.
  ln -s /usr/include/stb/stb_truetype.h /usr/include/stb/stb_rect_pack.h "$inc/"
}

web_dependencies() {
  web_packages
  web_source_entry
  local entry
  for entry in "${WEB_LIBRARIES[@]}"; do
    # shellcheck disable=SC2086 # the options are words
    web_library $entry
  done
  web_headers
}

web() {
  local started=$SECONDS
  web_dependencies
  say "libraries ready in $((SECONDS - started)) s"
  say "build web"
  NODE_PATH=/usr/share/nodejs cmake --preset web >/dev/null
  NODE_PATH=/usr/share/nodejs cmake --build --preset web -j "$JOBS" --target cargame_site
  say "the page is in $WEB_OUT ($((SECONDS - started)) s); ./dev web-serve serves it"
}

web_serve() {
  [ -f "$WEB_OUT/index.html" ] || { echo "no page yet: run ./dev web first" >&2; return 1; }
  say "serving $WEB_OUT at http://$WEB_BIND:$WEB_PORT/ (Ctrl-C stops)"
  exec python3 -m http.server "$WEB_PORT" --bind "$WEB_BIND" --directory "$WEB_OUT"
}
