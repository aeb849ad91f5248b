#!/usr/bin/env bash
# What a Windows player who only double-clicks meets, under Wine on a virtual X display: the
# manifest inside the exe, and for each failure a box (found by its title with xdotool, read
# with window_probe) that names the real reason, the real folder and what to do, while the
# program waits for it and then ends with the status the Linux program gives. Started as a
# double-click starts it (`start`: no console, no standard error) or with standard error
# redirected, which must then hold the same line in UTF-8 with LF line ends.
# Every wait is for something to happen (a window, a box, an exit), never a set time.
# Usage: player_boxes.sh VEXA_EXE WINDOW_PROBE_EXE SOURCE_DIR
set -uo pipefail
exe=$1 probe=$2 src=$3
for tool in Xvfb xdotool xwininfo iconv; do
  command -v $tool >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
[ -x /usr/lib/wine/wine64 ] || { echo "skipped: Wine is not installed"; exit 77; }
source "$src/tests/support/virtual_display.sh"
export WINEDEBUG=-all
work=$(mktemp -d)
game= xvfb= appdata= localapp=
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  [ -n "$appdata" ] && rm -rf "$appdata/vexa" && [ -d "$work/kept-appdata" ] && mv "$work/kept-appdata" "$appdata/vexa"
  [ -n "$localapp" ] && rm -rf "$localapp/vexa"
  run reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1
  wineserver -k 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -s err.txt ] && sed 's/^/  game: /' err.txt
  echo "  windows: $(xwininfo -root -tree 2>/dev/null | grep -o '"[^"]*": ("[a-z.]*exe"' | sort | uniq -c | tr '\n' ' ')"
  exit 1
}
run() { "$src/scripts/wine-run" "$@"; }
until_true() { local tries=$((${2:-20} * 20)); for _ in $(seq $tries); do eval "$1" && return 0; sleep 0.05; done; return 1; }

start_xvfb 1920x1080x24 "$work"
cd "$work"
# The window tests' prefix, its server kept up for this test alone so each start is quick.
[ -d "$WINEPREFIX/drive_c" ] || /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
wineserver -k 2>/dev/null
wineserver -p
unix() { WINEDEBUG=-all winepath -u "$1" 2>/dev/null; }
appdata_win=$(run cmd /c echo %APPDATA% | tr -d '\r')
localapp_win=$(run cmd /c echo %LOCALAPPDATA% | tr -d '\r')
appdata=$(unix "$appdata_win") localapp=$(unix "$localapp_win")
[ -d "$appdata" ] && [ -d "$localapp" ] || fail "no %APPDATA% or %LOCALAPPDATA% in Wine"
[ -e "$appdata/vexa" ] && mv "$appdata/vexa" "$work/kept-appdata"
rm -rf "$localapp/vexa"

# The manifest, read back from the exe's resources as Windows reads it.
run "$probe" manifest "Z:$exe" >manifest.xml || fail "vexa.exe carries no application manifest"
for wanted in '>PerMonitorV2' '<longPathAware[^>]*>true<' 'Microsoft.Windows.Common-Controls" version="6.0.0.0"' \
  'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"'; do
  grep -q "$wanted" manifest.xml || fail "the manifest lacks $wanted"
done

# boxed STATUS 'WORDS' HOW ARGS...: the program ($program) shows a box holding WORDS, waits for it, and
# once it is closed ends with STATUS. HOW: double-click (no console, no standard error) or
# redirected (standard error to err.txt).
boxed() {
  local want=$1 words=$2 how=$3
  shift 3
  rm -f err.txt
  if [ "$how" = double-click ]; then run start /wait /unix "$program" "$@" & else run "$program" "$@" 2>err.txt & fi
  game=$!
  timeout 180 xdotool search --sync --name '^V\.E\.X\.A\.$' >/dev/null 2>&1 || fail "no box for: $*"
  run "$probe" box V.E.X.A. >box.txt || fail "the box for $* could not be read"
  grep -qF -- "$words" box.txt || fail "the box for $* does not say '$words': $(cat box.txt)"
  kill -0 "$game" 2>/dev/null || fail "the program did not wait for its box ($*)"
  run "$probe" close V.E.X.A.
  wait "$game"
  local status=$?
  game=
  [ "$status" = "$want" ] || fail "status $status after the box for $*, not $want"
}
# The game's window, once its box is closed: closed as a player does.
close_game() {
  local win
  win=$(timeout 180 xdotool search --sync --name '^V\.E\.X\.A\..' 2>/dev/null | head -1)
  [ -n "$win" ] || fail "no game window after the box"
  xdotool key --window "$win" alt+F4 2>/dev/null
}

program=$exe
# A wrong command line, double-clicked from a shortcut: status 2, as on Linux.
boxed 2 '--scale must be 1 to 8, or auto' double-click --scale 99
boxed 2 'The game was started with a wrong command line: The following argument was not expected: --frobnicate' \
  double-click --lang en --frobnicate

# A file where the folder for the carried pictures and sounds goes: the exe copied alone has
# nothing beside it to play with.
mkdir alone && cp "$exe" alone/vexa.exe
printf 'x' >"$localapp/vexa"
program=$work/alone/vexa.exe
boxed 1 "$localapp_win\\vexa is a file, where a folder should be. Delete or rename that file" double-click --lang en
program=$exe
rm "$localapp/vexa"

# A file where the save folder goes, with standard error redirected: the box, and the same line
# on standard error, UTF-8 with LF line ends, naming the real folder.
printf 'x' >"$appdata/vexa"
boxed 1 "$appdata_win\\vexa is a file, where a folder should be. Delete or rename that file, or choose another folder with --dir" \
  redirected --lang en
grep -qF "vexa: cannot use the folder $appdata_win\\vexa for the save: " err.txt ||
  fail "standard error does not name the real folder: $(cat err.txt)"
rm "$appdata/vexa"

# A folder named save.dat, in Japanese: the game plays, and says first why saves will fail.
mkdir -p "$appdata/vexa/save.dat"
run start /wait /unix "$exe" --lang ja &
game=$!
timeout 180 xdotool search --sync --name '^V\.E\.X\.A\.$' >/dev/null 2>&1 || fail "no box for a folder named save.dat"
run "$probe" box V.E.X.A. >box.txt
grep -qF "$appdata_win\\vexa\\save.dat という名前のフォルダー" box.txt || fail "the box does not name the folder save.dat: $(cat box.txt)"
run "$probe" close V.E.X.A.
close_game
wait "$game" || fail "the game with a folder named save.dat ended with status $?"
game=
rm -rf "$appdata/vexa"

# A damaged save.dat on a 144-DPI screen the game has never opened on: the notice in a box
# before the first step, then the window at scale 2, aware of each screen's DPI.
mkdir -p "$appdata/vexa" && printf 'damaged' >"$appdata/vexa/save.dat"
run reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
run "$exe" --lang en 2>err.txt &
game=$!
timeout 180 xdotool search --sync --name '^V\.E\.X\.A\.$' >/dev/null 2>&1 || fail "no box for a damaged save.dat"
run "$probe" box V.E.X.A. >box.txt
grep -qF "the first save keeps the old file as save.dat.damaged" box.txt || fail "the damaged save's box: $(cat box.txt)"
[ "$(run "$probe" awareness 'V.E.X.A. — L: 日本語')" = per-monitor ] || fail "the window is not per-monitor DPI aware"
run "$probe" close V.E.X.A.
win=$(timeout 180 xdotool search --sync --name '^V\.E\.X\.A\..' 2>/dev/null | head -1)
size() { xwininfo -id "$win" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
until_true '[ "$(size)" = 1200x900 ]' || fail "a first start at 144 DPI on 1920 x 1080 opened at $(size), not scale 2"
xdotool key --window "$win" alt+F4 2>/dev/null
wait "$game" || fail "the game with a damaged save ended with status $?"
game=
grep -q '^vexa: save.dat could not be loaded' err.txt || fail "the damaged save's line is not on standard error: $(cat err.txt)"
run reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1

# Redirected, --help and an error are UTF-8 with LF line ends, and name Windows' folders.
run "$exe" --help >help.txt 2>&1 || fail "--help ended with status $?"
run "$exe" --replay 'レポート.replay' >out.txt 2>err.txt
[ $? = 2 ] || fail "a missing replay did not end with status 2, as on Linux"
for file in help.txt err.txt; do
  iconv -f UTF-8 -t UTF-8 "$file" >/dev/null || fail "$file is not UTF-8"
  ! grep -q $'\r' "$file" || fail "$file has CR LF line ends"
done
grep -qF '%APPDATA%\vexa' help.txt && grep -qF '%LOCALAPPDATA%\vexa' help.txt && ! grep -q XDG help.txt ||
  fail "--help does not describe Windows' folders"
grep -qF 'レポート.txt' help.txt || fail "--help lost its Japanese file name"
grep -qF 'レポート.replay' err.txt || fail "the error does not name the replay in UTF-8: $(cat err.txt)"
echo "player boxes: manifest; wrong command line, unpack folder and save folder blocked, a folder named save.dat," \
  "a damaged save at 144 DPI, each in a box; --help and errors redirected in UTF-8 with LF"
