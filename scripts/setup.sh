#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the desktop need. Run as root on a
# fresh machine; does nothing when everything is already there.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libopenal-dev libimgui-dev libbullet-dev librecast-dev libglm-dev nlohmann-json3-dev
  libgl-dev libgles-dev libegl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang clang-format libclang-rt-14-dev
  xvfb xauth mesa-utils libgl1-mesa-dri xdotool
  glslang-tools
  libstb-dev fonts-dejavu-core
  help2man dpkg-dev file desktop-file-utils appstream
)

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

if [ ${#missing[@]} -eq 0 ]; then
  check_imgui_backends
  exit 0
fi

echo "setup: installing ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
else
  SUDO=
fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
check_imgui_backends
