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
wait 0.5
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

# Start-up on an empty folder with the shipped services reaches a ready game with no fault.
echo "until ready
state" | "$drive" --data-dir "$work/fresh" >"$work/fresh.out" 2>&1
grep -q '"waited"' "$work/fresh.out" && ! grep -q '"ok":false' "$work/fresh.out" ||
  fail "start-up: not ready: $(head -c 600 "$work/fresh.out")"
grep -q '"faults":\[\]' "$work/fresh.out" || fail "start-up: faults: $(head -c 600 "$work/fresh.out")"

# A copy of the driver beside assets without levels: start-up stops at the level data and says so; Try Again
# starts over and succeeds once the levels are back; Quit ends the run in order.
mkdir -p "$work/nolevels/bin" "$work/nolevels/assets"
cp "$drive" "$work/nolevels/bin/"
source_assets="$(dirname "$0")/../../assets"
for part in "$source_assets"/*; do
  [ "$(basename "$part")" = levels ] || cp -r "$part" "$work/nolevels/assets/"
done
mkfifo "$work/commands"
"$work/nolevels/bin/$(basename "$drive")" --data-dir "$work/retry" <"$work/commands" >"$work/retry.out" 2>&1 &
retry_pid=$!
exec 3>"$work/commands"
printf 'until ready 5\nstate\n' >&3
for _ in $(seq 1 120); do
  [ "$(wc -l <"$work/retry.out")" -ge 2 ] && break
  sleep 0.5
done
sed -n 2p "$work/retry.out" | grep -q 'the level data did not load' || fail "retry: no failure shown: $(cat "$work/retry.out")"
cp -r "$source_assets/levels" "$work/nolevels/assets/"
printf 'tap Failure/Panel/Button#1\nuntil ready\nquit\n' >&3
exec 3>&-
wait "$retry_pid" || fail "retry: the driver failed"
[ "$(sed -n 3p "$work/retry.out" | grep -c '"ok":true')" -eq 1 ] || fail "retry: Try Again was not hit: $(cat "$work/retry.out")"
sed -n 4p "$work/retry.out" | grep -q '"waited"' && ! sed -n 4p "$work/retry.out" | grep -q '"ok":false' ||
  fail "retry: not ready after Try Again: $(cat "$work/retry.out")"
rm -rf "$work/nolevels/assets/levels"
printf 'until ready 5\ntap Failure/Panel/Button#2\nstate\n' |
  "$work/nolevels/bin/$(basename "$drive")" --data-dir "$work/quit" >"$work/quit.out" 2>&1 || fail "quit: exit $?"
[ "$(wc -l <"$work/quit.out")" -eq 2 ] || fail "quit: the run went on after Quit: $(cat "$work/quit.out")"

if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  display=:$((RANDOM % 400 + 100))
  Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
  sleep 1
  # The sound and GL drivers leave allocations behind in libraries they unload, which no suppression can name:
  # the leak check stays on for every other run, which covers the same code of ours.
  # A remote newest version above ours brings the soft update prompt once start-up is done.
  mkdir -p "$work/window"
  echo '{"backend": {"remote_config": {"game_newest_version": "9.0.0"}}}' >"$work/window/services.json"
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" DISPLAY=$display "$game" --data-dir "$work/window" --size 540x960 \
    >"$work/game.out" 2>&1 &
  pid=$!
  window=""
  for _ in $(seq 1 60); do
    window=$(DISPLAY=$display xdotool search --name Vantorel 2>/dev/null | head -1)
    [ -n "$window" ] && grep -q "Start-up: done" "$work/window/logs/game.log" 2>/dev/null && break
    sleep 0.5
  done
  if [ -z "$window" ]; then
    fail "window: none opened: $(cat "$work/game.out")"
  else
    sleep 3
    # The prompt's Update button opens the store page, which a desktop refuses and logs.
    DISPLAY=$display xdotool mousemove --window "$window" 270 615 click 1
    for _ in $(seq 1 20); do
      grep -q "market://details" "$work/window/logs/game.log" && break
      sleep 0.5
    done
    grep -q "market://details" "$work/window/logs/game.log" || fail "window: a click did not reach the button"
    kill -TERM "$pid"
    wait "$pid" || fail "window: SIGTERM did not end the game in order: $(grep -v "ALSA\|AL lib" "$work/game.out" | head -30)"
  fi
else
  echo "Xvfb or xdotool missing: the window check is skipped"
fi

[ "$failures" -eq 0 ] && echo "programs: all checks passed"
exit "$failures"
