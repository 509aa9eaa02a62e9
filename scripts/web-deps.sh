#!/usr/bin/env bash
# Compiles the libraries of the browser build from Debian's source packages into DIR/prefix
# (DIR: build-web/deps). Each library is built once: its stamp in the prefix says which source
# version it came from, so a new package version rebuilds only that library.
set -euo pipefail
dir=${1:?usage: scripts/web-deps.sh DIR}
mkdir -p "$dir/src" "$dir/build" "$dir/prefix/include" "$dir/prefix/lib"
dir=$(cd "$dir" && pwd)
prefix=$dir/prefix
jobs=$(nproc)

# name of the source package, then what is built from it
sources=(libsdl2 bullet recastnavigation imgui glm nlohmann-json3 libstb)

# The version apt would give, e.g. "2.26.5+dfsg-1".
version_of() { apt-cache showsrc "$1" | awk '/^Version:/ { print $2; exit }'; }

# Unpacks source package $1 (downloading it once) and prints its folder.
unpack() {
  local pkg=$1 ver
  ver=$(version_of "$pkg")
  [ -n "$ver" ] || { echo "web-deps: no source package $pkg (setup.sh --web adds them)" >&2; exit 1; }
  local tree=$dir/src/$pkg-$ver
  if [ ! -f "$tree/.unpacked" ]; then
    rm -rf "$tree" "$dir/src/dl-$pkg"
    mkdir -p "$dir/src/dl-$pkg"
    # apt downloads as its own unprivileged user when that user may write the folder (as
    # root it would otherwise fetch unsandboxed, and warn).
    if [ "$(id -u)" = 0 ] && id _apt >/dev/null 2>&1; then chown _apt "$dir/src/dl-$pkg"; fi
    (cd "$dir/src/dl-$pkg" && apt-get source --download-only -qq "$pkg=$ver" >/dev/null)
    # apt has checked each file against the archive's signed index; dpkg-source checks their
    # checksums again and stops at a mismatch. The uploader's own signature on the .dsc needs
    # Debian's keyring of uploaders, which is not installed, so gpgv's "no public key" goes to
    # the log with the rest of what dpkg-source says, and is shown only when it fails.
    dpkg-source --require-strong-checksums -x "$dir/src/dl-$pkg"/*.dsc "$tree" \
      >"$dir/src/$pkg.log" 2>&1 || { cat "$dir/src/$pkg.log" >&2; exit 1; }
    touch "$tree/.unpacked"
  fi
  echo "$tree"
}

# True when $1 was built from the version now served.
fresh() { [ -f "$prefix/.$1" ] && [ "$(cat "$prefix/.$1")" = "$(version_of "$1")" ]; }
done_with() { version_of "$1" > "$prefix/.$1"; echo "web-deps: $1 $(cat "$prefix/.$1") built"; }

cmake_lib() {  # package, source folder, cmake options...
  local pkg=$1 src=$2
  shift 2
  rm -rf "$dir/build/$pkg"
  emcmake cmake -S "$src" -B "$dir/build/$pkg" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_CXX_FLAGS=-fexceptions "$@" >"$dir/build/$pkg.log" 2>&1 ||
    { tail -30 "$dir/build/$pkg.log" >&2; exit 1; }
  cmake --build "$dir/build/$pkg" -j "$jobs" >>"$dir/build/$pkg.log" 2>&1 &&
    cmake --install "$dir/build/$pkg" >>"$dir/build/$pkg.log" 2>&1 ||
    { tail -30 "$dir/build/$pkg.log" >&2; exit 1; }
}

if ! fresh libsdl2; then
  src=$(unpack libsdl2)
  cmake_lib libsdl2 "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF
  done_with libsdl2
fi

if ! fresh bullet; then
  src=$(unpack bullet)
  cmake_lib bullet "$src" -DBUILD_SHARED_LIBS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_BULLET3=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_PYBULLET=OFF \
    -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
  done_with bullet
fi

if ! fresh recastnavigation; then
  src=$(unpack recastnavigation)
  cmake_lib recastnavigation "$src" -DBUILD_SHARED_LIBS=OFF -DRECASTNAVIGATION_DEMO=OFF \
    -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF
  done_with recastnavigation
fi

if ! fresh nlohmann-json3; then
  src=$(unpack nlohmann-json3)
  cmake_lib nlohmann-json3 "$src" -DJSON_BuildTests=OFF -DJSON_Install=ON
  done_with nlohmann-json3
fi

if ! fresh glm; then
  # Headers only.
  src=$(unpack glm)
  rm -rf "$prefix/include/glm"
  cp -r "$src/glm" "$prefix/include/glm"
  done_with glm
fi

if ! fresh libstb; then
  # Only the two image headers are needed, as one small library (its own makefile does not
  # know the browser compiler).
  src=$(unpack libstb)
  mkdir -p "$prefix/include/stb" "$dir/build/libstb"
  cp "$src/stb_image.h" "$src/stb_image_write.h" "$src/stb_perlin.h" "$prefix/include/stb/"
  printf '#define STB_IMAGE_IMPLEMENTATION\n#include "stb_image.h"\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include "stb_image_write.h"\n' \
    > "$dir/build/libstb/stb.c"
  emcc -O2 -I"$prefix/include/stb" -c "$dir/build/libstb/stb.c" -o "$dir/build/libstb/stb.o"
  rm -f "$prefix/lib/libstb.a"
  emar rcs "$prefix/lib/libstb.a" "$dir/build/libstb/stb.o"
  done_with libstb
fi

if ! fresh imgui; then
  # The core and the two backends the game draws with, built as one library; the backends'
  # sources go in the prefix as the desktop's package ships them.
  src=$(unpack imgui)
  mkdir -p "$prefix/include/imgui/backends" "$dir/build/imgui"
  cp "$src"/*.h "$prefix/include/imgui/"
  cp "$src"/backends/imgui_impl_sdl.* "$src"/backends/imgui_impl_opengl3* \
    "$prefix/include/imgui/backends/"
  objs=()
  for f in imgui imgui_draw imgui_tables imgui_widgets imgui_demo; do
    em++ -O2 -fexceptions -I"$src" -c "$src/$f.cpp" -o "$dir/build/imgui/$f.o"
    objs+=("$dir/build/imgui/$f.o")
  done
  rm -f "$prefix/lib/libimgui.a"
  emar rcs "$prefix/lib/libimgui.a" "${objs[@]}"
  done_with imgui
fi
