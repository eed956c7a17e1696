#!/usr/bin/env bash
# vantorel-levels verify as a script meets it: over the fixture folder one level passes and one with a broken
# solution fails with its reason, the status says so, and --only and bad lines answer as documented.
set -u
levels=$1
fixtures="$(dirname "$0")/../../../fixtures/levels"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect NAME CODE -- COMMAND...: exits with CODE; its standard output is left in $work/out.
expect() {
  local name=$1 code=$2
  shift 3
  "$@" >"$work/out" 2>"$work/err"
  local rc=$?
  [ "$rc" -eq "$code" ] || fail "$name: exit $rc, wanted $code: $(cat "$work/out" "$work/err")"
}
has() { grep -qxF -- "$2" "$work/out" || fail "$1: no line '$2' in: $(cat "$work/out")"; }

expect "fixture folder" 1 -- "$levels" verify --levels "$fixtures" --jobs 2
has "fixture folder" "DefaultLevel_31: move 1 (box 0 from [2, 4] to [2, 6]): the box should stand on [2, 6] [3, 6] but stands on [2, 5] [3, 5]"
has "fixture folder" "1 passed, 1 failed"
[ "$(wc -l <"$work/out")" -eq 2 ] || fail "fixture folder: a line for each failure and the count only: $(cat "$work/out")"

expect "only the good one" 0 -- "$levels" verify --levels "$fixtures" --only Level_30
has "only the good one" "1 passed, 0 failed"

expect "only a missing one" 1 -- "$levels" verify --levels "$fixtures" --only Level_29
has "only a missing one" "0 passed, 1 failed"

expect "bad key" 2 -- "$levels" verify --only Stage_3
expect "bad jobs" 2 -- "$levels" verify --jobs 0
expect "missing folder" 1 -- "$levels" verify --levels "$work/none"

[ "$failures" -eq 0 ] && echo "verify: all checks passed"
exit $((failures > 0))
