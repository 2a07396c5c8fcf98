#!/bin/sh
# Checks the control data of the .deb: name, version, maintainer and the
# run-time dependencies (Qt 6 widgets, the X11 platform plugin, the font).
#   check_deb.sh <package.deb>
set -eu
deb=$1
fail() { echo "FAIL: $*"; exit 1; }
[ -f "$deb" ] || fail "no package $deb"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = quorvel ] || fail "package name $(field Package)"
[ "$(field Version)" = 1.0 ] || fail "version $(field Version)"
echo "Maintainer: $(field Maintainer)"
case "$(field Maintainer)" in *@*) ;; *) fail "maintainer without an address" ;; esac
depends=$(field Depends)
echo "Depends: $depends"
for pkg in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins fonts-ipafont-gothic libc6; do
  echo "$depends" | tr ',' '\n' | grep -q "^ *$pkg\b" || fail "Depends lacks $pkg"
done
dpkg-deb -c "$deb" | grep -q ' ./usr/games/quorvel$' || fail "no /usr/games/quorvel in the package"
[ "$(field Section)" = games ] || fail "section $(field Section), not games"
echo "control data complete"
