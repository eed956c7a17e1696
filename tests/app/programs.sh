#!/usr/bin/env bash
# The programs as a player or a script meets them: bad input gives one clear line and a non-zero exit, a damaged
# preference file is set aside, a second copy is refused, and the game opens a real window that answers real
# mouse events (under a virtual X server).
set -u
game=$1
drive=$2
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect_error NAME CODE PATTERN -- COMMAND...: exits with CODE and says PATTERN on one line of standard error.
expect_error() {
  local name=$1 code=$2 pattern=$3
  shift 4
  "$@" </dev/null >"$work/out" 2>"$work/err"
  local rc=$?
  [ "$rc" -eq "$code" ] || fail "$name: exit $rc, wanted $code"
  grep -q -- "$pattern" "$work/err" || fail "$name: no '$pattern' in: $(cat "$work/err")"
}

expect_error "unknown option" 2 "unknown option '--fly'" -- "$game" --fly
expect_error "bad size" 2 "size" -- "$game" --size 12
expect_error "driver without a folder" 2 "--data-dir" -- "$drive"
expect_error "unwritable folder" 1 "/proc/vantorel" -- "$drive" --data-dir /proc/vantorel
expect_error "no display" 1 "no display" -- env -u DISPLAY -u WAYLAND_DISPLAY "$game" --data-dir "$work/nodisplay"

expect_error "no GL" 1 "OpenGL ES 3.0 is not available" -- env SDL_VIDEODRIVER=none "$drive" --data-dir "$work/nogl"
expect_error "old GL" 1 "OpenGL ES 3.0 is not available" -- env MESA_GLES_VERSION_OVERRIDE=2.0 "$drive" --data-dir "$work/oldgl"

# A copy of the driver beside an assets folder without its fonts.
mkdir -p "$work/install/bin" "$work/install/assets"
cp "$drive" "$work/install/bin/"
touch "$work/install/assets/ASSETS"
cp -r "$(dirname "$0")/../../assets/config" "$work/install/assets/"
expect_error "missing asset" 1 "fonts/Fredoka-SemiBold.ttf" -- "$work/install/bin/$(basename "$drive")" --data-dir "$work/assets"

mkdir -p "$work/busy"
(sleep 5 | "$drive" --data-dir "$work/busy" >/dev/null 2>&1) &
sleep 2
expect_error "second copy" 1 "in use by another copy" -- "$drive" --data-dir "$work/busy"

mkdir -p "$work/services"
printf '{"backend": {"fetch": "ok",}\n' >"$work/services/services.json"
expect_error "damaged services.json" 1 "services.json: damaged JSON at line 1, column 28" -- "$drive" --data-dir "$work/services"

mkdir -p "$work/damaged"
printf '{"music": ' >"$work/damaged/prefs.json"
echo quit | "$drive" --data-dir "$work/damaged" >"$work/out" 2>&1 || fail "damaged prefs: the game stopped"
[ -f "$work/damaged/prefs.json.damaged" ] || fail "damaged prefs: not set aside"

# The same data folder, clock, seed and commands give the same answers, save files and picture, byte for byte.
commands='until ready
drag 250 520 250 460 330 430
tap Hud/gear
wait 0.5
tap Actions/Button
skip 90000
wait 1
state
shot '"$work"'/same.png
quit'
for run in 1 2; do
  rm -rf "$work/same"
  echo "$commands" | "$drive" --data-dir "$work/same" --seed 9 >"$work/answers$run" 2>/dev/null
  cat "$work"/same/Save/*.qzx "$work/same/prefs.json" "$work/same.png" | sha256sum >"$work/files$run"
done
cmp -s "$work/answers1" "$work/answers2" || fail "repeat: the answers differ"
cmp -s "$work/files1" "$work/files2" || fail "repeat: the save files or the picture differ"

if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  display=:$((RANDOM % 400 + 100))
  Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
  sleep 1
  # The sound and GL drivers leave allocations behind in libraries they unload, which no suppression can name:
  # the leak check stays on for every other run, which covers the same code of ours.
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" DISPLAY=$display "$game" --data-dir "$work/window" --size 540x960 \
    >"$work/game.out" 2>&1 &
  pid=$!
  window=""
  for _ in $(seq 1 60); do
    window=$(DISPLAY=$display xdotool search --name Vantorel 2>/dev/null | head -1)
    [ -n "$window" ] && grep -q "started" "$work/window/logs/game.log" 2>/dev/null && break
    sleep 0.5
  done
  if [ -z "$window" ]; then
    fail "window: none opened: $(cat "$work/game.out")"
  else
    sleep 1
    # The samples' Dialog button sits at the bottom centre.
    DISPLAY=$display xdotool mousemove --window "$window" 270 888 click 1
    for _ in $(seq 1 20); do
      grep -q "sample dialog opens" "$work/window/logs/game.log" && break
      sleep 0.5
    done
    grep -q "sample dialog opens" "$work/window/logs/game.log" || fail "window: a click did not reach the button"
    kill -TERM "$pid"
    wait "$pid" || fail "window: SIGTERM did not end the game in order: $(grep -v "ALSA\|AL lib" "$work/game.out" | head -30)"
  fi
else
  echo "Xvfb or xdotool missing: the window check is skipped"
fi

[ "$failures" -eq 0 ] && echo "programs: all checks passed"
exit "$failures"
