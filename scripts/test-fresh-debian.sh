#!/bin/bash
# `make test` on a fresh Debian, as a newcomer runs it: a minimal tree of the
# release (trixie for Debian 13, bookworm for Debian 12) made with debootstrap
# from the mirror this machine's apt sources name,
# the project's committed tree cloned into it, and the README's `make test`
# run there by an ordinary user, who installs the test packages with sudo
# (and `make format-check`, with the release's own clang-format).
# Everything is unmounted and removed afterwards, pass or fail.
#   scripts/test-fresh-debian.sh trixie|bookworm   (as root, or with sudo rights)
# Environment: QUORVEL_DEBIAN_CACHE, a folder that keeps the downloaded
# packages between runs (default /var/cache/quorvel-<release>; empty: none);
# QUORVEL_WERROR is passed on to the build, JOBS (make's parallel jobs, default
# the processor count) to `make test`.
set -euo pipefail

suite=${1:?"which release: trixie (Debian 13) or bookworm (Debian 12)"}
case "$suite" in trixie) release="Debian 13" ;; bookworm) release="Debian 12" ;;
  *) echo "unknown release $suite: trixie or bookworm" >&2; exit 2 ;; esac
repo=$(cd "$(dirname "$0")/.." && pwd)
if [ "$(id -u)" -ne 0 ]; then
  exec sudo --preserve-env=QUORVEL_DEBIAN_CACHE,QUORVEL_WERROR,JOBS "$0" "$@"
fi
QUORVEL_PACKAGE_LOG=/dev/null "$repo/scripts/ensure-packages.sh" debootstrap git
# The project may belong to the user who called sudo: git reads it anyway.
export GIT_CONFIG_COUNT=1 GIT_CONFIG_KEY_0=safe.directory GIT_CONFIG_VALUE_0='*'

# The first Debian mirror of the apt sources (deb822 files or sources.list)
# that is not a security archive.
mirror() {
  local uri
  uri=$(awk 'tolower($1) == "uris:" { for (i = 2; i <= NF; i++) print $i }' \
          /etc/apt/sources.list.d/*.sources 2>/dev/null | grep -v -- '-security' | head -n 1)
  [ -n "$uri" ] || uri=$(awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ "://") { print $i; break } }' \
          /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | grep -v -- '-security' | head -n 1)
  [ -n "$uri" ] || { echo "no Debian mirror in /etc/apt/sources.list*" >&2; return 1; }
  echo "$uri"
}
mirror=$(mirror)
commit=$(git -C "$repo" rev-parse HEAD)
if [ -n "$(git -C "$repo" status --porcelain --untracked-files=no)" ]; then
  echo "Note: the working tree has uncommitted changes; the run tests the commit $commit only."
fi
cache=${QUORVEL_DEBIAN_CACHE-/var/cache/quorvel-$suite}

# On disk, not in /tmp: the tree and its build take about 5 GiB.
tree=$(mktemp -d "/var/tmp/quorvel-$suite.XXXXXX")
chmod 0755 "$tree"  # the tree's root folder, which everybody reads
debootstrap_log=$tree.debootstrap.log
player=quorvel
started=$(date +%s)

mounted() { awk -v t="$tree" '$5 == t || index($5, t "/") == 1 { print $5 }' /proc/self/mountinfo; }
cleanup() {
  local status=$?
  trap - EXIT INT TERM
  # Whatever the run left running inside the tree (a session bus, a test
  # desktop) holds its mounts: end the processes whose root is the tree.
  local pid
  for pid in $(ls /proc | grep -E '^[0-9]+$'); do
    [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$tree" ] && kill -9 "$pid" 2>/dev/null
  done
  sleep 1
  mounted | sort -r | while read -r point; do umount -l "$point" 2>/dev/null || true; done
  if [ -n "$(mounted)" ]; then
    echo "Still mounted under $tree, so it is left in place:" >&2
    mounted >&2
    exit 1
  fi
  rm -rf --one-file-system "$tree"
  rm -f "$debootstrap_log"
  echo "$release run: $(( $(date +%s) - started )) s in all; the tree is removed."
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

echo "Making a minimal $release tree in $tree from $mirror ..."
cache_option=()
if [ -n "$cache" ]; then
  mkdir -p "$cache/archives/partial"
  cache_option=(--cache-dir="$cache/archives")
fi
if ! debootstrap --variant=minbase --include=sudo,git,make,ca-certificates "${cache_option[@]}" \
       "$suite" "$tree" "$mirror" >"$debootstrap_log" 2>&1; then
  tail -n 20 "$debootstrap_log" >&2
  exit 1
fi
echo "  done in $(( $(date +%s) - started )) s."

# What a booted system has: the kernel's file systems (the host's /dev and
# /sys seen from inside, and unmounted there only), a pseudo-terminal file
# system, shared memory and a /tmp in memory.
mount -t proc proc "$tree/proc"
mount --rbind /sys "$tree/sys" && mount --make-rslave "$tree/sys"
mount --rbind /dev "$tree/dev" && mount --make-rslave "$tree/dev"
mount -t tmpfs -o mode=1777 tmpfs "$tree/dev/shm"
mount -t tmpfs -o mode=1777 tmpfs "$tree/tmp"
if [ -n "$cache" ]; then
  mount --bind "$cache/archives" "$tree/var/cache/apt/archives"
fi

# An ordinary user who may use sudo, as on a newcomer's machine.
chroot "$tree" useradd --create-home --shell /bin/bash --groups sudo "$player"
echo "$player ALL=(ALL:ALL) NOPASSWD: ALL" >"$tree/etc/sudoers.d/$player"
chmod 0440 "$tree/etc/sudoers.d/$player"
home=/home/$player
git clone --quiet --no-hardlinks "$repo" "$tree$home/quorvel"
git -C "$tree$home/quorvel" checkout --quiet --detach "$commit"
chroot "$tree" chown -R "$player:" "$home/quorvel"

as_player() {
  chroot "$tree" runuser -u "$player" -- env -i HOME="$home" USER="$player" LOGNAME="$player" \
    PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 QUORVEL_WERROR="${QUORVEL_WERROR:-}" "$@"
}
status=0
echo "make test in $release as $player, at $commit ..."
as_player make -C "$home/quorvel" ${JOBS:+JOBS="$JOBS"} test || status=$?
# Then the release's own clang-format: the code's style must read the same to
# each release's formatter.
echo "make format-check in $release ..."
as_player make -C "$home/quorvel" format-check || status=$?
# What the run leaves to look at goes to the project's build-<release> before
# the tree is removed: ctest's log and report and the failing steps' screenshots.
results=$repo/build-$suite
rm -rf "$results" && mkdir -p "$results"
for kept in build/Testing/Temporary/LastTest.log build/ctest-results.xml build/e2e-artifacts; do
  [ ! -e "$tree$home/quorvel/$kept" ] || cp -r "$tree$home/quorvel/$kept" "$results/"
done
[ -z "${SUDO_UID:-}" ] || chown -R "$SUDO_UID:${SUDO_GID:-$SUDO_UID}" "$results"
echo "ctest's log, report and screenshots: $results"
# The kept downloads: only what the mirror still has.
[ -z "$cache" ] || chroot "$tree" apt-get autoclean -qq || true

# Inside a chroot the kernel gives no user namespace, so the tests that need
# one may skip; an end-to-end test may not.
report=$tree$home/quorvel/build/ctest-results.xml
if [ -f "$report" ]; then
  e2e_skipped=$(python3 - "$report" <<'EOF'
import sys
import xml.etree.ElementTree as ElementTree
for case in ElementTree.parse(sys.argv[1]).getroot().iter("testcase"):
    if case.find("skipped") is not None and case.get("name").startswith(("e2e_", "package_")):
        print(case.get("name"))
EOF
)
  if [ -n "$e2e_skipped" ]; then
    echo "End-to-end tests skipped on $release:" $e2e_skipped >&2
    [ "$status" -ne 0 ] || status=1
  fi
fi
echo "$release make test: exit status $status, $(( $(date +%s) - started )) s since the start."
exit "$status"
