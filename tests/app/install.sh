#!/usr/bin/env bash
# The installed game: `cmake --install` into a prefix gives the program, its assets, a desktop entry and an icon;
# moved elsewhere, the tree still works: the installed program finds its assets (it stops only for want of a
# display), and a driver put beside it starts the game.
set -u
build=$1
drive=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 || fail "install: $(tail -3 "$work/install.log")"
for file in bin/vantorel share/vantorel/assets/ASSETS share/vantorel/assets/config/services.json \
  share/applications/vantorel.desktop share/icons/hicolor/scalable/apps/vantorel.svg; do
  [ -e "$work/prefix/$file" ] || fail "installed tree has no $file"
done
desktop=$work/prefix/share/applications/vantorel.desktop
for line in 'Type=Application' 'Name=Vantorel' 'Exec=vantorel' 'Icon=vantorel'; do
  grep -qx "$line" "$desktop" || fail "desktop entry lacks '$line'"
done

mv "$work/prefix" "$work/moved"
env -u DISPLAY -u WAYLAND_DISPLAY "$work/moved/bin/vantorel" --data-dir "$work/game" </dev/null >/dev/null 2>"$work/err"
grep -q "no display" "$work/err" || fail "the moved program did not get as far as the window: $(cat "$work/err")"

cp "$drive" "$work/moved/bin/"
answer=$(printf 'until ready 60\n' | "$work/moved/bin/$(basename "$drive")" --data-dir "$work/drive" 2>"$work/err" | head -1)
case $answer in
  *'"ok":true'*) ;;
  *) fail "the driver beside the moved program: $answer $(tail -3 "$work/err")" ;;
esac

[ "$failures" -eq 0 ] && echo "installed tree: all good"
exit "$failures"
