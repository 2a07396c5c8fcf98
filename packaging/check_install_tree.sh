#!/bin/sh
# Installs the build tree into a scratch prefix and checks that every file is
# where a desktop expects it, and that the desktop entry and the AppStream
# metadata pass their validators.
#   check_install_tree.sh <build dir> <scratch dir> <app id>
set -eu
build=$1 scratch=$2 id=$3
rm -rf "$scratch"
cmake --install "$build" --prefix "$scratch/usr" >/dev/null

fail() { echo "FAIL: $*"; exit 1; }
root=$scratch/usr
[ -x "$root/bin/quorvel" ] || fail "no program in bin/"
[ -s "$root/share/quorvel/pelq.hlp" ] || fail "no help file in the game's data folder"
cmp -s "$root/share/quorvel/pelq.hlp" "$(dirname "$0")/../resources/pelq.hlp" || fail "share/quorvel/pelq.hlp is not the help file"
# The viewer shows only pictures that lie beside the help file.
pictures=$(sed -n 's/.*<img src="\([^"]*\)".*/\1/p' "$root/share/quorvel/pelq.hlp")
[ -n "$pictures" ] || fail "the help file shows no pictures"
for picture in $pictures; do
  cmp -s "$root/share/quorvel/$picture" "$(dirname "$0")/../resources/pictures/$picture" ||
    fail "share/quorvel/$picture is not the help file's picture"
done

desktop=$root/share/applications/$id.desktop
[ -f "$desktop" ] || fail "no desktop entry $desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate refuses $desktop"
grep -qx 'Categories=Game;BoardGame;' "$desktop" || fail "desktop entry not in Game;BoardGame;"
grep -qx "Icon=$id" "$desktop" || fail "desktop entry names another icon"

# The icon at the sizes the icon themes ask for, each the picture drawn at
# that size (the 32-pixel one is the program's classic icon).
pictures=$(dirname "$0")/../resources/pictures
for size in 16 24 32 48 64 128 256; do
  icon=$root/share/icons/hicolor/${size}x$size/apps/$id.png
  file "$icon" | grep -q "PNG image data, $size x $size," ||
    fail "icon is not a $size x $size PNG: $(file "$icon")"
  drawn=$pictures/quorvel-$size.png
  [ "$size" = 32 ] && drawn=$pictures/quorvel.png
  cmp -s "$icon" "$drawn" || fail "the $size x $size icon is not $drawn"
done

metainfo=$root/share/metainfo/$id.metainfo.xml
[ -f "$metainfo" ] || fail "no AppStream metadata $metainfo"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli refuses $metainfo"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "metadata does not launch the desktop entry"
grep -q "<icon type=\"stock\">$id</icon>" "$metainfo" || fail "metadata names no icon"

[ -f "$root/share/man/man6/quorvel.6.gz" ] || fail "no manual page"
[ -f "$root/share/doc/quorvel/copyright" ] || fail "no copyright file"
echo "install tree complete under $root"
rm -rf "$scratch"
