#!/bin/sh
# Installs the Debian packages named on the command line that are missing.
# Looks first, so a machine that has everything is not touched (and needs no
# network or root); updates the package lists only when it must install.
set -eu
missing=""
for pkg in "$@"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing="$missing $pkg"
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
# shellcheck disable=SC2086
set -- $missing
echo "Installing $# missing Debian package(s) and what they need:$missing"
$sudo apt-get update -qq
# sudo clears the environment, so the setting goes on apt-get's own command
# line: debconf then asks nothing and warns about no terminal.
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@"
