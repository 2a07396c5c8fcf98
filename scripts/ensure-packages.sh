#!/bin/sh
# Installs the Debian packages named on the command line that are missing.
# Looks first, so a machine that has everything is not touched (and needs no
# network or root); updates the package lists only when it must install.
# What apt and dpkg print goes to the log file $QUORVEL_PACKAGE_LOG (default
# build/packages.log); the terminal gets what is installed, how many packages
# came with it and how long it took, or the log's end if it failed.
set -eu
missing=""
for pkg in "$@"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing="$missing $pkg"
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
log=${QUORVEL_PACKAGE_LOG:-build/packages.log}
mkdir -p "$(dirname "$log")"
: >"$log"
# shellcheck disable=SC2086
set -- $missing
installed() { dpkg-query -W -f='${db:Status-Status}\n' 2>/dev/null | grep -c '^installed$' || true; }
before=$(installed)
started=$(date +%s)
echo "Installing $# missing Debian package(s) and what they need:$missing"
echo "  (apt's output goes to $log)"
# sudo clears the environment, so the setting goes on apt-get's own command
# line: debconf then asks nothing and warns about no terminal.
if ! { $sudo apt-get update -qq &&
       $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$@"; } \
     >>"$log" 2>&1; then
  echo "Installing the packages failed; the end of $log:" >&2
  tail -n 20 "$log" >&2
  exit 1
fi
echo "Installed $(( $(installed) - before )) package(s) in $(( $(date +%s) - started )) s."
