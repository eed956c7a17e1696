#!/usr/bin/env bash
# A new player's first minute in a real window (under a virtual X server) with real mouse events: level 1 opens,
# its tray is dragged down to the gate, the win modal's Next button loads level 2. Where to press comes from the
# driver's report of the same board at the same size, so it follows the layout and the art. What happened is read
# from the events the game writes to its analytics log, not from pixels.
set -u
game=$1
drive=$2
size=540x960
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT

die() {
  echo "FAIL: $*"
  exit 1
}

for tool in Xvfb xdotool jq; do
  command -v "$tool" >/dev/null || {
    echo "$tool missing: the level 1 window check is skipped"
    exit 0
  }
done

# level_event ACTION LEVEL: the analytics log holds a level_track event of that action and level (_end: a win).
level_event() {
  local filter='select(.event == "level_track" and .params.action_name == $action and .params.level == $level
                       and ($action != "_end" or .params.result == "_win"))'
  [ -n "$(jq -c --arg action "$1" --arg level "$2" "$filter" "$3/logs/analytics.jsonl" 2>/dev/null)" ]
}

# wait_for SECONDS COMMAND...: polls every half second until COMMAND succeeds; fails when the time runs out.
wait_for() {
  local tries=$(($1 * 2))
  shift
  for _ in $(seq 1 "$tries"); do
    "$@" && return 0
    sleep 0.5
  done
  return 1
}

# The plan, from the driver on a fresh folder: the tray's cell on the gate's line, the cell in front of the gate,
# then the Next button once the driver has won with that drag. Grid rows count upward; screen rows downward.
printf 'until ready\nstate\nquit\n' | timeout 120 "$drive" --data-dir "$work/plan" --size "$size" >"$work/plan.out" 2>/dev/null
board=$(sed -n 2p "$work/plan.out")
read -r press_x press_y release_x release_y < <(jq -r '
  .board as $b | $b.gates[0] as $g
  | ({"Down": [0, 1], "Top": [0, -1], "Left": [1, 0], "Right": [-1, 0]}[$g.side]) as $in
  | [$g.cell[0] + $in[0], $g.cell[1] + $in[1]] as $front
  | first($b.boxes[] | select(.color == $g.cups[0])) as $box
  | first($box.cells[] | select(if $in[0] == 0 then .[0] == $front[0] else .[1] == $front[1] end)) as $grip
  | def point($c): [$box.x + ($c[0] - $box.cells[0][0]) * $b.cell, $box.y - ($c[1] - $box.cells[0][1]) * $b.cell];
    point($grip) + point($front) | map(round) | @tsv' <<<"$board" 2>/dev/null)
[ -n "${release_y:-}" ] || die "the driver shows no level 1 board with a tray and a gate: $board"

steps=12
path=""
for i in $(seq 0 "$steps"); do
  path+=" $((press_x + (release_x - press_x) * i / steps)) $((press_y + (release_y - press_y) * i / steps))"
done
printf 'until ready\ndrag%s\nuntil modal prefab_modal_result_win 10\nstate\nquit\n' "$path" |
  timeout 120 "$drive" --data-dir "$work/rehearsal" --size "$size" >"$work/rehearsal.out" 2>/dev/null
read -r next_x next_y < <(sed -n 4p "$work/rehearsal.out" | jq -r '
  first(.buttons[] | select(.id | test("prefab_modal_result_win/.*/next$"))) | [.x, .y] | map(round) | @tsv' 2>/dev/null)
[ -n "${next_y:-}" ] || die "the driver did not win level 1 by dragging $press_x,$press_y to $release_x,$release_y: \
$(head -c 800 "$work/rehearsal.out")"

# -displayfd names a free display once the server accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 3>"$work/display" >/dev/null 2>&1 &
wait_for 10 test -s "$work/display" || die "Xvfb did not start"
display=$(cat "$work/display")
export DISPLAY=:$display

# The sound and GL drivers leave allocations behind in libraries they unload, which no suppression can name:
# the leak check stays on for the driver runs above, which play the same code of ours.
data=$work/window
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$game" --data-dir "$data" --size "$size" >"$work/game.out" 2>&1 &
pid=$!
window=""
find_window() { window=$(xdotool search --name Vantorel 2>/dev/null | head -1) && [ -n "$window" ]; }
wait_for 60 find_window || die "no window opened: $(head -c 800 "$work/game.out")"
wait_for 60 level_event _start 1 "$data" || die "level 1 did not start: $(tail -5 "$data/logs/game.log" 2>/dev/null)"
# The start-up panel fades out after the level has begun; presses before then are held.
wait_for 30 grep -q "Start-up: done" "$data/logs/game.log" || die "start-up did not finish"
sleep 3

# A finger's drag: press, steps of a few pixels a frame, a rest on the last point so the tray catches up, release.
drag() {
  xdotool mousemove --window "$window" "$press_x" "$press_y" mousedown 1
  for i in $(seq 1 $((steps * 3))); do
    xdotool mousemove --window "$window" $((press_x + (release_x - press_x) * i / (steps * 3))) \
      $((press_y + (release_y - press_y) * i / (steps * 3))) sleep 0.03
  done
  # A loaded machine draws few frames a second: the rest is long enough for the tray to catch up even then.
  sleep 2
  xdotool mouseup 1
}
# On a machine loaded enough, the start-up panel can still be fading at the first drag, which it then holds back;
# the tray has not moved, so the same drag is made again.
won=""
for _ in 1 2 3; do
  drag
  # Under a loaded machine and the sanitizers the game runs at a few frames a second, and the cups' jump and the
  # tray's flight take many seconds of wall time.
  wait_for 45 level_event _end 1 "$data" && won=1 && break
done
[ -n "$won" ] || die "dragging the tray from $press_x,$press_y to $release_x,$release_y did not win level 1"

# The modal opens after the cups have jumped in and ignores presses while it animates, so Next is pressed again
# until it has taken one: the level's coins are paid in on Next.
paid() { [ -n "$(jq -c 'select(.event == "hard_currency")' "$data/logs/analytics.jsonl" 2>/dev/null)" ]; }
for _ in $(seq 1 20); do
  sleep 1.5
  paid && break
  xdotool mousemove --window "$window" "$next_x" "$next_y" click 1
done
wait_for 45 level_event _start 2 "$data" || die "Next at $next_x,$next_y did not load level 2"

kill -TERM "$pid"
wait "$pid" || die "SIGTERM did not end the game in order: $(grep -v "ALSA\|AL lib" "$work/game.out" | head -30)"
echo "window: level 1 won with the mouse, level 2 loaded"
