#!/usr/bin/env bash
# The Debian package as a user gets it: its metadata and contents, lintian
# without errors, and the game unpacked into a throwaway root (as dpkg -x
# does, no installation needed) started from there: through the start-up
# chain to the main menu headless, and the menu drawn in a window with no
# display (SDL's offscreen driver), its picture kept beside the package.
#   tests/package/check_package.sh build/package/cargame_<version>_amd64.deb
set -euo pipefail
deb=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "package check: $*" >&2; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = cargame ] || fail "Package is $(field Package)"
[ "$(field Section)" = games ] || fail "Section is $(field Section)"
[ "$(field Architecture)" = amd64 ] || fail "Architecture is $(field Architecture)"
for dep in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libbullet fonts-dejavu-core libstdc++6; do
  field Depends | grep -q "$dep" || fail "Depends lacks $dep: $(field Depends)"
done

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/files"
for path in /usr/games/cargame /usr/share/games/cargame/build.json \
  /usr/share/games/cargame/scenes/MainMenu.json /usr/share/applications/cargame.desktop \
  /usr/share/icons/hicolor/48x48/apps/cargame.png /usr/share/icons/hicolor/256x256/apps/cargame.png \
  /usr/share/man/man6/cargame.6.gz /usr/share/doc/cargame/copyright /usr/share/doc/cargame/changelog.gz; do
  grep -qx "$path" "$work/files" || fail "$path is not in the package"
done

lintian --fail-on error "$deb" || fail "lintian found errors"

root=$work/root
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/cargame.desktop" || fail "the desktop entry is not valid"
game=$root/usr/games/cargame
"$game" --version | grep -q "^cargame " || fail "--version"
"$game" --validate-content | tail -1 | grep -qx "content OK" || fail "the installed content does not validate"
# Nothing of the user's own: a fresh home, saves in a folder of the run.
export HOME=$work/home XDG_DATA_HOME=$work/home/data
mkdir -p "$HOME"
"$game" --headless --script "$here/startup_to_menu.qa" --save-dir "$work/save" >"$work/startup.log" 2>&1 ||
  { tail -20 "$work/startup.log"; fail "the installed game did not reach the main menu"; }
picture=$(dirname "$deb")/installed_menu.png
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" --scene MainMenu --at 2 \
  --save-dir "$work/save" --screenshot "$picture" >"$work/window.log" 2>&1 ||
  { tail -20 "$work/window.log"; fail "the installed game drew no window"; }
echo "package check: $(basename "$deb") is sound; the installed game reached the main menu ($picture)"
