#!/usr/bin/env bash
# Builds the game in Release (build-release/, as CI does) and packs it as a Debian package,
# build-release/hollow-shift_<version>_<arch>.deb, then checks the package as a player's
# machine would take it: its control fields and computed dependencies, its files unpacked into
# a temporary root, the game played from there headless through the first restaurant visit,
# and the menu entry and metainfo through Debian's validators.
#   scripts/package.sh            build, pack and check
#   scripts/package.sh --install  also install it with apt-get, start it as the menu entry
#                                 does, and remove it again, checking nothing is left (root)
set -euo pipefail
cd "$(dirname "$0")/.."
install=false
[ "${1:-}" = "--install" ] && install=true
bash scripts/setup.sh

dir=build-release
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$dir" -j "$(nproc)"
rm -f "$dir"/hollow-shift_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
debs=("$dir"/hollow-shift_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "package: cpack made no package" >&2; exit 1; }
deb=${debs[0]}

fail() { echo "package: $*" >&2; exit 1; }
echo "package: $deb, $(du -k "$deb" | cut -f1) kB"
dpkg-deb --field "$deb" Package Version Architecture Section Installed-Size Depends Recommends
depends=$(dpkg-deb --field "$deb" Depends)
# Computed from what the game links: the C library, SDL, Bullet, Recast and the GL loader.
for need in libc6 libsdl2-2.0-0 libbullet libopengl0 librecast fonts-dejavu-core; do
  [[ "$depends" == *"$need"* ]] || fail "Depends lacks $need: $depends"
done

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
id=io.hollowshift.HollowShift
for f in usr/bin/hollow-shift usr/share/hollow-shift/content/story.json \
         usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
         usr/share/icons/hicolor/128x128/apps/$id.png usr/share/man/man6/hollow-shift.6.gz; do
  [ -s "$root/$f" ] || fail "the package has no $f"
done
game="$root/usr/bin/hollow-shift"
"$game" --version
# From the root folder, so only the content beside the unpacked game can be found.
played=$(cd / && "$game" --headless --scene SampleScene \
  --script "$root/usr/share/hollow-shift/content/scripts/restaurant/visit.txt" --story-log 2>&1) ||
  fail "the unpacked game failed the first visit: $played"
[[ "$played" == *'scene "Warehouse"'* ]] || fail "the first visit did not reach the warehouse"
echo "package: the unpacked game played the first visit to the warehouse"
echo "package: desktop-file-validate:"
desktop-file-validate "$root/usr/share/applications/$id.desktop"
echo "package: appstreamcli validate:"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml"

if $install; then
  [ "$(id -u)" -eq 0 ] || fail "--install needs root"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$deb" >/dev/null
  command -v hollow-shift >/dev/null || fail "hollow-shift is not on the PATH once installed"
  # The menu's command, headless here: a window needs a display.
  exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/$id.desktop)
  $exec_line --headless --scene SampleScene --max-frames 10 --log /dev/null
  files=$(dpkg -L hollow-shift | grep -c .)
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq hollow-shift >/dev/null
  [ ! -e /usr/bin/hollow-shift ] && [ ! -e /usr/share/hollow-shift ] ||
    fail "files are left after removing the package"
  echo "package: installed with apt-get ($files paths), started from the menu's command, removed cleanly"
fi
echo "package: $deb is good"
