#!/bin/sh
# Checks the control data of the .deb: name, version, maintainer and the
# run-time dependencies (Qt 6 widgets, the X11 platform plugin, the fonts),
# the Wayland plugin it recommends, the Japanese voice it suggests where the
# release has one, the homepage, and that it holds the program and the icon
# at every size.
#   check_deb.sh <package.deb> <app id>
set -eu
deb=$1 id=$2
fail() { echo "FAIL: $*"; exit 1; }
[ -f "$deb" ] || fail "no package $deb"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = quorvel ] || fail "package name $(field Package)"
[ "$(field Version)" = 1.0 ] || fail "version $(field Version)"
echo "Maintainer: $(field Maintainer)"
case "$(field Maintainer)" in *@*) ;; *) fail "maintainer without an address" ;; esac
depends=$(field Depends)
echo "Depends: $depends"
# Debian 13 renamed the Qt core library for its 64-bit time: libqt6core6t64.
for pkg in libqt6widgets6 libqt6gui6 'libqt6core6(t64)?' qt6-qpa-plugins fonts-ipafont-gothic fonts-urw-base35 libc6; do
  echo "$depends" | tr ',' '\n' | grep -Eq "^ *$pkg( |\$)" || fail "Depends lacks $pkg"
done
# The control data and the AppStream metadata name the same homepage.
homepage=$(field Homepage)
echo "Homepage: $homepage"
[ -n "$homepage" ] || fail "no Homepage"
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - "./usr/share/metainfo/$id.metainfo.xml" |
  grep -qF "<url type=\"homepage\">$homepage</url>" || fail "the metadata's homepage is not $homepage"
recommends=$(field Recommends)
echo "Recommends: $recommends"
echo "$recommends" | tr ',' '\n' | grep -q "^ *qt6-wayland\b" || fail "Recommends lacks qt6-wayland"
# Open JTalk's speech module, Japanese for a screen reader, came with Debian 13.
suggests=$(field Suggests)
echo "Suggests: $suggests"
release=$(. /etc/os-release && echo "${ID:-}:${VERSION_ID:-}")
case "$release" in
debian:1[3-9] | debian:[2-9][0-9] | debian:)
  echo "$suggests" | tr ',' '\n' | grep -q "^ *speech-dispatcher-openjtalk\b" ||
    fail "Suggests lacks speech-dispatcher-openjtalk on $release" ;;
debian:*)
  [ -z "$suggests" ] || fail "Suggests $suggests on $release, which has no Open JTalk module" ;;
esac
dpkg-deb -c "$deb" | grep -q ' ./usr/games/quorvel$' || fail "no /usr/games/quorvel in the package"
[ "$(field Section)" = games ] || fail "section $(field Section), not games"
for size in 16 24 32 48 64 128 256; do
  dpkg-deb -c "$deb" | grep -q " ./usr/share/icons/hicolor/${size}x$size/apps/$id.png\$" ||
    fail "no $size x $size icon in the package"
done
echo "control data complete"
