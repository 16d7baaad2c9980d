#!/usr/bin/env bash
# Plays the game in a real window on a virtual X display (Xvfb): waits for the title, clicks
# the play button, takes a picture of the whole screen, steps back to the title with Escape and
# leaves with a second Escape (the host ends the app there). The session is recorded with
# --record; the recording is then replayed headless, and the two event logs must agree line for
# line (the window's own "AUDIO:" line aside: headless runs have no audio device).
#
#   tools/demo/window-check.sh [BUILD_DIR] [OUT_DIR]
#
# BUILD_DIR holds the mellowtusk binary (default build/release); OUT_DIR (default: a new
# temporary folder) gets screen.png, session.script, window.log and replay.log.
# Needs xvfb, xdotool and imagemagick (scripts/install-deps.sh installs them).
#
# MT_TRACE_CALLS=1 runs the window session under strace (calls.txt in OUT_DIR) and fails it when
# the game runs any program (a library's helper, a bus daemon) or opens an internet socket: the
# window path must stay as offline as the headless one, whatever the environment it inherits
# holds (run it with DBUS_SESSION_BUS_ADDRESS=autolaunch: or =tcp:host=...,port=... to check an
# inherited bus address). The leak checker of a sanitizer build cannot work under a tracer, so
# that run skips it; every other run keeps it.
#
# Last, a window run playing a script of "frames 1" and "quit" must end by itself, as a headless
# run of that script does, within 15 s; and a session recorded to a full disk must fail.
set -euo pipefail
cd "$(dirname "$0")/../.."
bin="${1:-build/release}/mellowtusk"
out="${2:-$(mktemp -d)}"
mkdir -p "$out"
[ -x "$bin" ] || { echo "window-check: no game binary at $bin" >&2; exit 2; }

# The server picks a free display number itself, so that checks running side by side never race
# for one.
rm -f "$out/display.txt"
Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp >"$out/display.txt" 2>"$out/xvfb.log" &
xvfb=$!
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$out/display.txt" ] && break; sleep 0.1; done
[ -s "$out/display.txt" ] || { echo "window-check: Xvfb did not start (see $out/xvfb.log)" >&2; exit 2; }
export DISPLAY=":$(head -1 "$out/display.txt")"
# A window session: SDL must find the display, not fall back to a driver without a screen.
unset SDL_VIDEODRIVER
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

rm -f "$out/session.script" "$out/calls.txt"
tracer=()
if [ "${MT_TRACE_CALLS:-0}" = 1 ]; then
  command -v strace >/dev/null || { echo "window-check: MT_TRACE_CALLS=1 needs strace" >&2; exit 2; }
  tracer=(strace -f -qq -e trace=execve,execveat,%network -o "$out/calls.txt")
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fi
"${tracer[@]}" "$bin" --seed 7 --lang en --data "$out/data" --log "$out/window.log" --record "$out/session.script" \
  >"$out/game.out" 2>&1 &
game=$!
wid=$(timeout 20 xdotool search --sync --name Mellowtusk | head -1)
xdotool windowfocus "$wid" 2>/dev/null || true
sleep 2.5
# The play button sits at world (160, 238): view pixels (320, 484) of a 640 x 960 window.
xdotool mousemove --window "$wid" 320 484 click 1
sleep 3
import -window root "$out/screen.png"
xdotool key Escape
sleep 1.5
xdotool key Escape
status=0
for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game" 2>/dev/null; then
  echo "window-check: the game did not end after the back key on the title" >&2
  exit 1
fi
wait "$game" || status=$?
game=""
[ "$status" -eq 0 ] || { echo "window-check: the game exited with status $status" >&2; exit 1; }
if grep -q -E 'runtime error:|ERROR: (AddressSanitizer|LeakSanitizer)' "$out/game.out"; then
  echo "window-check: a sanitizer reported (see $out/game.out)" >&2
  exit 1
fi
if [ "${MT_TRACE_CALLS:-0}" = 1 ]; then
  # The first exec is the game itself; any other, even one that fails, is a program it tried to run.
  programs=$(grep -E ' execve(at)?\(' "$out/calls.txt" | grep -v -F "\"$bin\"" || true)
  internet=$(grep -E 'AF_INET6?[,}]' "$out/calls.txt" || true)
  if [ -n "$programs" ] || [ -n "$internet" ]; then
    [ -n "$programs" ] && { echo "window-check: the game ran a program:"; echo "$programs" | head -5; } >&2
    [ -n "$internet" ] && { echo "window-check: the game opened an internet socket:"; echo "$internet" | head -5; } >&2
    exit 1
  fi
fi

# A script's quit ends a window run as it ends a headless one.
printf 'frames 1\nquit\n' >"$out/quit.script"
"$bin" --seed 7 --lang en --data "$out/data" --script "$out/quit.script" --log "$out/quit.log" \
  >"$out/quit.out" 2>&1 &
game=$!
for _ in $(seq 150); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game" 2>/dev/null; then
  echo "window-check: a window run whose script quits did not end within 15 s" >&2
  exit 1
fi
status=0
wait "$game" || status=$?
game=""
[ "$status" -eq 0 ] || { echo "window-check: the scripted window run exited with status $status (see $out/quit.out)" >&2; exit 1; }
if grep -q -E 'runtime error:|ERROR: (AddressSanitizer|LeakSanitizer)' "$out/quit.out"; then
  echo "window-check: a sanitizer reported (see $out/quit.out)" >&2
  exit 1
fi

# A recording that cannot be written fails the session: one line, a status that is not 0.
"$bin" --seed 7 --lang en --data "$out/data" --record /dev/full >"$out/full.out" 2>&1 &
game=$!
wid=$(timeout 20 xdotool search --sync --name Mellowtusk | head -1)
xdotool windowfocus "$wid" 2>/dev/null || true
sleep 1
xdotool key Escape
for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
status=0
wait "$game" || status=$?
game=""
if [ "$status" -eq 0 ] || ! grep -q '/dev/full: cannot write the recording' "$out/full.out"; then
  echo "window-check: a recording to a full disk was not reported as failed (status $status, see $out/full.out)" >&2
  exit 1
fi

# The recording's first line is the command line that replays it.
replay=$(sed -n '1s/^# replay: mellowtusk //p' "$out/session.script")
[ -n "$replay" ] || { echo "window-check: the recording has no replay line" >&2; exit 1; }
eval "set -- $replay"
"$bin" "$@" --log "$out/replay.log"
grep -v ' log AUDIO: ' "$out/window.log" >"$out/window-game.log" || true
if ! diff -u "$out/window-game.log" "$out/replay.log" >"$out/replay.diff"; then
  echo "window-check: the headless replay differs from the window session (see $out/replay.diff)" >&2
  exit 1
fi
grep -q 'scene Lvel_screen' "$out/replay.log" || { echo "window-check: the click did not reach the play button" >&2; exit 1; }
traced=""
[ "${MT_TRACE_CALLS:-0}" = 1 ] && traced="; no program run, no internet socket ($(grep -c '' "$out/calls.txt") calls traced)"
echo "window-check: ok: $(grep -c '' "$out/replay.log") log lines replayed alike$traced; screen in $out/screen.png"
