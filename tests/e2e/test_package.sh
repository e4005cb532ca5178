#!/usr/bin/env bash
# The Debian package that `cpack -G DEB` makes of the build: what it holds (the program, its
# assets, the menu entry, the icon at every size, the AppStream metadata, nothing outside
# /usr), that the desktop's own validators accept the entry and the metadata, that it
# installs into and removes from a throwaway root cleanly, and that the menu entry's command
# starts the game from the unpacked package. Nothing of this machine's system is touched.
# Usage: bash tests/e2e/test_package.sh <build folder>
set -euo pipefail

build=$(cd "${1:?usage: test_package.sh <build folder>}" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
id=org.surnamequiz.SurnameQuiz
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}
for tool in cpack dpkg-deb dpkg desktop-file-validate appstreamcli python3; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done

(cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) ||
    fail "cpack -G DEB failed: $(cat "$scratch/cpack.log")"
debs=("$scratch"/out/*.deb)
[[ ${#debs[@]} -eq 1 && -f "${debs[0]}" ]] || fail "expected one .deb, found: ${debs[*]}"
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == surname-quiz ]] || fail "the package is named $(field Package)"
[[ "$(field Section)" == games ]] || fail "the package's section is $(field Section)"
for dep in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libsodium23 libcurl4 \
    libsdl2-mixer-2.0-0; do
    [[ ", $(field Depends)," == *", $dep"[\ ,]* ]] || fail "Depends lacks $dep: $(field Depends)"
done

# Every path the package installs lies under /usr.
outside=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v -e '^\./$' -e '^\./usr/' || true)
[[ -z "$outside" ]] || fail "the package installs outside /usr: $outside"

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
usr="$root/usr"
[[ -x "$usr/bin/surname-quiz" ]] || fail "no program in usr/bin"
[[ -f "$usr/share/surname-quiz/assets/settings.json" ]] || fail "no assets in usr/share"
desktop="$usr/share/applications/$id.desktop"
metainfo="$usr/share/metainfo/$id.metainfo.xml"
[[ -f "$desktop" ]] || fail "no menu entry at usr/share/applications/$id.desktop"
[[ -f "$metainfo" ]] || fail "no AppStream metadata at usr/share/metainfo/$id.metainfo.xml"
desktop-file-validate "$desktop" || fail "desktop-file-validate refused the menu entry"
appstreamcli validate --no-net "$metainfo" >"$scratch/appstream.log" 2>&1 ||
    fail "appstreamcli refused the metadata: $(cat "$scratch/appstream.log")"

# The entry, the metadata and the icons name one another.
entry() { sed -n "s/^$1=//p" "$desktop"; }
command=$(entry Exec | awk '{print $1}')
[[ -x "$usr/bin/$command" ]] || fail "the menu entry runs $command, which the package lacks"
icon=$(entry Icon)
[[ "$icon" == "$id" ]] || fail "the menu entry's icon is $icon"
grep -q "<id>$id</id>" "$metainfo" || fail "the metadata's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metadata does not launch $id.desktop"
[[ -f "$usr/share/icons/hicolor/scalable/apps/$icon.svg" ]] || fail "no scalable icon"
for size in 16 24 32 48 64 128 256 512; do
    png="$usr/share/icons/hicolor/${size}x${size}/apps/$icon.png"
    [[ -f "$png" ]] || fail "no ${size}x${size} icon"
    # The pixel size in the PNG header is the folder's.
    read -r w h < <(python3 -c 'import struct,sys
d=open(sys.argv[1],"rb").read(24)
assert d[:8]==b"\x89PNG\r\n\x1a\n", "not a PNG"
print(*struct.unpack(">II", d[16:24]))' "$png")
    [[ "$w" == "$size" && "$h" == "$size" ]] || fail "the ${size}x${size} icon is ${w}x${h}"
done

# Installed and removed by dpkg itself, into a root of its own with an empty database: the
# package's files arrive, and none is left behind.
fake="$scratch/fake-root"
mkdir -p "$fake/var/lib/dpkg/info" "$fake/var/lib/dpkg/updates"
touch "$fake/var/lib/dpkg/status"
dpkg --root="$fake" --force-depends --force-not-root -i "$deb" >"$scratch/dpkg.log" 2>&1 ||
    fail "dpkg could not install the package: $(cat "$scratch/dpkg.log")"
dpkg --root="$fake" -s surname-quiz | grep -q '^Status: install ok installed' ||
    fail "dpkg does not list the package as installed"
[[ -x "$fake/usr/bin/surname-quiz" && -f "$fake/usr/share/applications/$id.desktop" ]] ||
    fail "the install left out the program or its menu entry"
dpkg --root="$fake" --force-not-root -r surname-quiz >>"$scratch/dpkg.log" 2>&1 ||
    fail "dpkg could not remove the package: $(cat "$scratch/dpkg.log")"
left=$(cd "$fake" && find . -mindepth 1 -not -path './var' -not -path './var/lib' \
    -not -path './var/lib/dpkg' -not -path './var/lib/dpkg/*')
[[ -z "$left" ]] || fail "removing the package left: $left"

# The menu entry's command, found on the path as a desktop would find it, starts the game
# from the unpacked package: the first run passes there.
game=$(PATH="$usr/bin:$PATH" command -v "$command")
[[ "$game" == "$usr/bin/$command" ]] || fail "the command resolves to $game"
bash "$here/test_first_run.sh" "$game"
echo "PASS: the package holds, validates, installs, removes and starts"
