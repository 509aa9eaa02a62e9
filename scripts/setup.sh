#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the desktop need. Run as root on a
# fresh machine; does nothing when everything is already there.
#   scripts/setup.sh --web   also what the browser build and its tests need: the browser
#                            compiler, the source packages of the libraries, Chromium, and the
#                            pinned browser driver (test tooling, into tests/web/node_modules)
set -euo pipefail
cd "$(dirname "$0")/.."
web=0
[ "${1:-}" = "--web" ] && web=1

packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libopenal-dev libimgui-dev libbullet-dev librecast-dev libglm-dev nlohmann-json3-dev
  libgl-dev libgles-dev libegl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang clang-format libclang-rt-14-dev
  xvfb xauth mesa-utils libgl1-mesa-dri xdotool x11-utils matchbox-window-manager
  glslang-tools
  libstb-dev fonts-dejavu-core
  help2man dpkg-dev file desktop-file-utils appstream
  valgrind
)
if [ $web -eq 1 ]; then
  # Debian's emscripten brings its own clang, node and frozen library cache; dpkg-dev unpacks
  # the source packages the browser build compiles the libraries from.
  packages+=(emscripten dpkg-dev chromium)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# Dear ImGui's SDL2 and OpenGL3 backends are built from the sources libimgui-dev ships.
check_imgui_backends() {
  local dir=/usr/share/doc/libimgui-dev/examples/backends
  for f in imgui_impl_sdl.cpp imgui_impl_opengl3.cpp; do
    if [ ! -f "$dir/$f" ]; then
      echo "setup: $dir/$f is missing; the desktop build needs the ImGui backend sources" >&2
      exit 1
    fi
  done
}

if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
else
  SUDO=
fi

# The browser build compiles its libraries from Debian's source packages: the archive this
# machine already installs from, as deb-src, once.
src_stanzas=/etc/apt/sources.list.d/hollowshift-src.sources
src_lines=/etc/apt/sources.list.d/hollowshift-src.list
need_update=0
if [ $web -eq 1 ] && [ ! -f "$src_stanzas" ] && [ ! -f "$src_lines" ]; then
  made=0
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    # Its deb stanzas (parted by blank lines), retyped.
    stanzas=$(awk 'BEGIN { RS = ""; ORS = "\n\n" }
                   /Types:[^\n]*deb( |\n|$)/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' \
              /etc/apt/sources.list.d/debian.sources)
    if [ -n "$stanzas" ]; then
      printf '%s\n' "$stanzas" | $SUDO tee "$src_stanzas" >/dev/null
      made=1
    fi
  fi
  if [ -f /etc/apt/sources.list ] && grep -qE '^deb ' /etc/apt/sources.list; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | $SUDO tee "$src_lines" >/dev/null
    made=1
  fi
  if [ $made -eq 0 ]; then
    echo "setup: no Debian archive entry found to take source packages from" >&2
    exit 1
  fi
  need_update=1
fi

if [ ${#missing[@]} -gt 0 ] || [ $need_update -eq 1 ]; then
  [ ${#missing[@]} -gt 0 ] && echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -qq
  if [ ${#missing[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends \
      "${missing[@]}"
  fi
fi
check_imgui_backends

# The browser tests' driver, at the version in tests/web/package-lock.json (it drives the
# Chromium above; it downloads no browser of its own).
if [ $web -eq 1 ] && [ ! -d tests/web/node_modules/playwright-core ]; then
  (cd tests/web && npm ci --no-audit --no-fund --silent)
fi
