#!/bin/bash
# Runs every benchmark in an X server of its own and closes with a table of
# the targets. Exits 0 whether the targets hold or not: it reports.
#
# run_bench.sh GAME BENCH_BIN_DIR
#
# The X server is one Xvfb for the whole run, started with -noreset so that
# no run pays for a server reset after the one before it; openbox manages
# its windows, as a desktop would. Its screen is large enough for the windows
# at scale 2, which must lie wholly on it to be read back.
set -u
# A desktop has a session bus, and the toolkit connects to it as a window
# opens: the run gets one of its own, so that no program pays for starting
# one on the fly (without it, D-Bus starts a bus tied to the display).
if [ -z "${QUORVEL_BENCH_BUS:-}" ] && command -v dbus-run-session >/dev/null; then
  QUORVEL_BENCH_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
game=$1
bin=$2
tmp=$(mktemp -d)
xvfb_pid=""
wm_pid=""
launcher_pid=""
here=$(cd "$(dirname "$0")" && pwd)

cleanup() {
  [ -n "$launcher_pid" ] && kill "$launcher_pid" 2>/dev/null && wait "$launcher_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

screen=2048x1536x24
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.05; done
if [ ! -s "$tmp/display" ]; then
  echo "bench: Xvfb did not start:"; cat "$tmp/xvfb.log"; exit 0
fi
export DISPLAY=":$(head -n1 "$tmp/display")"
export QT_QPA_PLATFORM=xcb
# Every program measured finds the same private runtime folder.
export XDG_RUNTIME_DIR="$tmp/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
wm_pid=$!
wm="openbox running"
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
  wm="NO window manager (openbox did not start: figures not comparable with a desktop)"

# A click again, the game's accessibility bridge on, with an assistive tool
# listening on the accessibility bus and without: the bus launcher of
# at-spi2-core runs for these rounds only, so that nothing else measured
# meets an accessibility bus.
listening_clicks() {
  local launcher=/usr/libexec/at-spi-bus-launcher tool="$here/at_listener.py"
  local target="a click with an assistive tool listening"
  if [ ! -x "$launcher" ] || ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
    echo "TARGET $target: not measured - it needs at-spi2-core and python3-pyatspi"
    return
  fi
  # Off the display: the bus is the session's, not the X server's.
  env -u DISPLAY "$launcher" --launch-immediately >"$tmp/bus-launcher.log" 2>&1 &
  launcher_pid=$!
  for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
      org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q true && break
    sleep 0.05
  done
  "$bin/click_bench" --game "$game" --floor "$bin/click_floor_window" --listener "$tool" \
    --pairs 600
  kill "$launcher_pid" 2>/dev/null && wait "$launcher_pid" 2>/dev/null
  launcher_pid=""
}

{
  machine="$(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
  grep -qw hypervisor /proc/cpuinfo && machine="$machine, virtual machine"
  echo "Machine: $machine, $(uname -sr)"
  bus="a session bus of its own"
  [ -n "${QUORVEL_BENCH_BUS:-}" ] ||
    bus="NO session bus (dbus-run-session missing: figures not comparable with a desktop)"
  echo "Display: Xvfb $DISPLAY $screen -noreset, $wm, $bus"
  echo
  "$bin/startup_bench" --game "$game" --baseline "$bin/baseline_window"
  echo
  # The same start-up under sway, headless, the first frame told by sway
  # mapping the window (sway will not run as root: then it says so).
  /usr/bin/python3 "$here/sway_startup_bench.py" --game "$game" --baseline "$bin/baseline_window"
  echo
  "$bin/click_bench" --game "$game" --floor "$bin/click_floor_window"
  echo
  # Again with the X server, the program and the benchmark on one CPU: on a
  # virtual machine every wake-up that crosses CPUs costs an interrupt
  # through the host, and this run shows what is left without them.
  cpu=$(( $(nproc) - 1 ))
  if taskset -pc "$cpu" "$xvfb_pid" >/dev/null 2>&1; then
    taskset -c "$cpu" "$bin/click_bench" --game "$game" --floor "$bin/click_floor_window" \
      --pairs 500 --cpus "one CPU"
    taskset -pc "0-$cpu" "$xvfb_pid" >/dev/null 2>&1
  fi
  echo
  listening_clicks
  echo
  "$bin/idle_bench" --game "$game" --baseline "$bin/baseline_window"
  echo
  # Google Benchmark 1.8 and later (Debian 13) want the time with its unit
  # and warn of a bare number; 1.7 (Debian 12) refuses the unit.
  min_time=0.2s
  "$bin/core_bench" --benchmark_min_time="$min_time" --benchmark_list_tests >/dev/null 2>&1 ||
    min_time=0.2
  echo "In-process, the rules on the window double (Google Benchmark):"
  "$bin/core_bench" --benchmark_min_time="$min_time" 2>&1
  if [ -x "$bin/window_bench" ]; then
    echo
    echo "In-process, the main window on the offscreen platform (Google Benchmark):"
    # The offscreen platform warns of every fixed-size window; here that says nothing.
    QT_QPA_PLATFORM=offscreen "$bin/window_bench" --benchmark_min_time="$min_time" 2>&1 |
      grep -v "does not support propagateSizeHints"
  fi
  if [ -x "$bin/help_layout_bench" ]; then
    echo
    "$bin/help_layout_bench"
  fi
  if [ -x "$bin/victory_soak" ]; then
    echo
    echo "Won games one after another in the real window, on this X server:"
    QT_QPA_PLATFORM=xcb "$bin/victory_soak" 1000
    QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2 "$bin/victory_soak" 1000
  fi
} 2>&1 | tee "$tmp/out"

echo
echo "Targets:"
grep '^TARGET ' "$tmp/out" | sed 's/^TARGET /  /'
exit 0
