#!/bin/sh
# Makes docs/screenshot.png from the real window: the game on a display of
# its own (Xvfb with openbox), photographed by ImageMagick's import.
#   scripts/make-screenshot.sh [program] [output]
# Needs xvfb, openbox, xdotool, x11-utils and imagemagick (make deps-test).
set -eu
cd "$(dirname "$0")/.."
program=${1:-build/quorvel}
output=${2:-docs/screenshot.png}
[ -x "$program" ] || { echo "no program at $program: run make first" >&2; exit 1; }

scratch=$(mktemp -d)
cleanup() {
  for pid in ${game:-} ${wm:-} ${xvfb:-}; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT INT TERM

exec 3>"$scratch/display"
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
until [ -s "$scratch/display" ]; do sleep 0.05; done
DISPLAY=:$(cat "$scratch/display")
export DISPLAY
export HOME="$scratch" XDG_RUNTIME_DIR="$scratch" LANG=C.UTF-8 QT_QPA_PLATFORM=xcb

openbox --sm-disable >/dev/null 2>&1 &
wm=$!
# A window mapped before the manager is ready may never be managed: wait
# for the work area, which openbox sets once it manages the screen.
until xprop -root _NET_WORKAREA 2>/dev/null | grep -q '='; do sleep 0.05; done

"$program" >"$scratch/game.log" 2>&1 &
game=$!
tries=0
until wid=$(xdotool search --onlyvisible --name '^Quorvel  Ver 1.0$' 2>/dev/null | head -n 1) &&
      [ -n "$wid" ]; do
  tries=$((tries + 1))
  if [ "$tries" -ge 200 ]; then
    echo "the game's window did not appear; the game said:" >&2
    cat "$scratch/game.log" >&2
    exit 1
  fi
  sleep 0.05
done
sleep 0.5  # the first frame painted
mkdir -p "$(dirname "$output")"
import -window "$wid" "$output"
echo "wrote $output"
