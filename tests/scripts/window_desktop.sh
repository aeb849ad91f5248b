#!/usr/bin/env bash
# The window as a desktop player meets it, under a virtual X display: resized, it keeps the
# game whole at the largest whole scale, centred on black; F11 toggles full screen; scale and
# full screen come back at the next start; a scale too large for the screen is reduced with
# one line; the language follows the locale each time, the option winning for its game, until
# the player switches it with L, which the title names and the next start keeps; an error
# before the window opens is shown in a box, in the player's language, and so is a damaged save.
# Usage: window_desktop.sh VEXA SOURCE_DIR BUILD_DIR
set -uo pipefail
vexa=$1
source "$(dirname "$0")/../support/virtual_display.sh"
need_tools Xvfb xdotool xwininfo import
start_display 1920x1200
# A locale that is not Japanese: the game starts in English until told otherwise.
unset LC_ALL LC_MESSAGES
export LANG=C
im=$(command -v convert-im6.q16 || command -v convert)

start() {  # start ARGS...: the game, its window id in $win
  "$vexa" --mute "$@" 2>err.txt &
  game=$!
  win=$(timeout 10 xdotool search --sync --name '^V\.E\.X\.A\.' | head -1)
  [ -n "$win" ] || fail "no window (args: $*): $(cat err.txt)"
  eventually 'xwininfo -id "$win" | grep -q IsViewable' || fail "the window was never shown (args: $*)"
}
stop() {
  kill -TERM "$game"; wait "$game" || fail "the game did not end cleanly: $(cat err.txt)"; game=
}
size() { xwininfo -id "$win" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
pixel() {  # pixel X Y: the window's pixel as R,G,B
  import -window "$win" shot.png 2>/dev/null || fail "no screenshot"
  "$im" shot.png -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:
}
conf() { cat "$XDG_CONFIG_HOME/vexa/window.conf" 2>/dev/null | tr '\n' ' '; }

# Resized by hand to 1300 x 1000: the game at scale 2 (1200 x 900), centred, black around it.
start
eventually '[ "$(size)" = 600x450 ]' || fail "the first window is $(size)"
xdotool windowsize "$win" 1300 1000
eventually '[ "$(size)" = 1300x1000 ]' || fail "the window did not take the new size: $(size)"
eventually '[ "$(pixel 20 20)" = 0,0,0 ]' || fail "no black border around the scaled game: $(pixel 20 20)"
eventually '[ "$(pixel 650 70)" = 255,255,255 ]' ||
  fail "the panel's top band is not where scale 2, centred, puts it: $(pixel 650 70)"
eventually '[ "$(pixel 790 830)" = 64,192,64 ]' || fail "the player's HP bar is not where scale 2 puts it: $(pixel 790 830)"
stop
[ "$(conf)" = "scale=2 fullscreen=0 " ] || fail "the window was not remembered: $(conf)"

# The next start comes back at scale 2; F11 goes full screen, which is remembered too.
start
eventually '[ "$(size)" = 1200x900 ]' || fail "the remembered scale was not used: $(size)"
xdotool key --window "$win" F11
eventually '[ "$(size)" = 1920x1200 ]' || fail "F11 did not go full screen: $(size)"
stop
[ "$(conf)" = "scale=2 fullscreen=1 " ] || fail "F11 did not turn full screen on: $(conf)"
start
eventually '[ "$(size)" = 1920x1200 ]' || fail "the remembered full screen was not used: $(size)"
xdotool key --window "$win" alt+Return
eventually '[ "$(size)" = 1200x900 ]' || fail "Alt+Enter did not leave full screen for the window at scale 2: $(size)"
stop
[ "$(conf)" = "scale=2 fullscreen=0 " ] || fail "leaving full screen was not remembered: $(conf)"

# The command line wins over what was remembered; a scale larger than the screen is reduced.
start --scale 8
eventually '[ "$(size)" = 1200x900 ]' || fail "--scale 8 on a 1920 x 1200 screen should give scale 2: $(size)"
grep -q 'scale 8 does not fit' err.txt && [ "$(wc -l <err.txt)" = 1 ] || fail "no one line about the reduced scale: $(cat err.txt)"
stop
start --scale 1 --fullscreen
eventually '[ "$(size)" = 1920x1200 ]' || fail "--fullscreen with --scale is not full screen: $(size)"
grep -q 'fullscreen wins' err.txt || fail "--fullscreen with --scale does not say which wins: $(cat err.txt)"
stop

# The language: the locale's each time, the option winning for its game; L switches it while
# the game goes on (the title says which key and which language is next), the recording keeps
# the switch, and the next start keeps the player's choice over the locale.
recorded() { sed -n 's/^lang //p' rec.replay; }
title() { xdotool getwindowname "$win"; }
LANG=ja_JP.UTF-8 start --record rec.replay
[ "$(title)" = "V.E.X.A.　― L：English" ] || fail "the Japanese title does not name the key: $(title)"
stop
[ "$(recorded)" = ja ] || fail "a Japanese locale did not give Japanese: $(recorded)"
start --record rec.replay
[ "$(title)" = "V.E.X.A. — L: 日本語" ] || fail "the English title does not name the key: $(title)"
stop
[ "$(recorded)" = en ] || fail "the locale was not followed when nothing was chosen: $(recorded)"
start --lang ja --record rec.replay
stop
[ "$(recorded)" = ja ] || fail "--lang ja was not used: $(recorded)"
[[ $(conf) != *lang* ]] || fail "--lang ja was kept as the player's choice: $(conf)"
start --record rec.replay
xdotool key --window "$win" l
eventually '[ "$(title)" = "V.E.X.A.　― L：English" ]' || fail "L did not switch to Japanese: $(title)"
stop
grep -q '^[0-9]* lang ja$' rec.replay || fail "the switch was not recorded: $(grep lang rec.replay)"
[[ $(conf) = *" chosen-lang=ja " ]] || fail "the switch was not kept: $(conf)"
start --record rec.replay
stop
[ "$(recorded)" = ja ] || fail "the chosen Japanese was not used over an English locale: $(recorded)"
rm "$XDG_CONFIG_HOME/vexa/window.conf"
LC_MESSAGES=ja_JP.UTF-8 start --record rec.replay
stop
[ "$(recorded)" = ja ] || fail "a Japanese LC_MESSAGES did not give Japanese: $(recorded)"

# An error before the window opens: its line on stderr, and a box for a player without a
# terminal. A bare X server has no way to draw SDL's box (no zenity, no fonts), so the box
# call itself is caught by a stand-in library put in front of SDL's.
# It writes where the test is, whatever folder the game has entered (its save folder).
cat >box.c <<C
#include <stdio.h>
int SDL_ShowSimpleMessageBox(unsigned flags, const char* title, const char* text, void* window) {
  FILE* f = fopen("$work/box.txt", "w");
  if (f) { fprintf(f, "%u|%s|%s|%p\n", flags, title, text, window); fclose(f); }
  return 0;
}
C
cc -shared -fPIC -o box.so box.c || fail "cannot build the stand-in box library"
LD_PRELOAD=$work/box.so ASAN_OPTIONS="$ASAN_OPTIONS:verify_asan_link_order=0" \
  "$vexa" --mute --dir /proc/self/no-such-folder 2>box-err.txt
status=$?
[ "$status" = 1 ] || fail "status $status after an error before the window"
grep -q '^vexa: cannot use the folder /proc/self/no-such-folder' box-err.txt || fail "no line on stderr: $(cat box-err.txt)"
grep -q '^16|V\.E\.X\.A\.|The folder /proc/self/no-such-folder cannot be used for your saves (.*)\. .* or choose another folder with --dir\.|(nil)$' box.txt ||
  fail "no error box before the window: $(cat box.txt 2>/dev/null)"
# A file where the save folder goes: the box names it and says what to do.
rm -f box.txt
touch not-a-folder
LD_PRELOAD=$work/box.so ASAN_OPTIONS="$ASAN_OPTIONS:verify_asan_link_order=0" \
  "$vexa" --mute --dir not-a-folder/saves 2>box-err.txt
[ $? = 1 ] || fail "a file in the way of the save folder did not stop the game with status 1"
grep -qF "|The folder for your saves cannot be made: $work/not-a-folder is a file, where a folder should be. Delete or rename that file, or choose another folder with --dir.|" box.txt ||
  fail "no box naming the file in the way: $(cat box.txt 2>/dev/null)"

# A damaged save: the game begins anew, and says so in a box over its window before the first
# step (a warning, 32), in the player's language.
mkdir -p "$XDG_DATA_HOME/vexa" && printf 'damaged' >"$XDG_DATA_HOME/vexa/save.dat"
rm -f box.txt
LD_PRELOAD=$work/box.so ASAN_OPTIONS="$ASAN_OPTIONS:verify_asan_link_order=0" \
  "$vexa" --mute --lang ja 2>box-err.txt &
game=$!
# The box comes once the game has started, which a busy machine delays: waited for up to 30 s.
for _ in $(seq 300); do [ -s box.txt ] && break; kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
[ -s box.txt ] || fail "no box for a damaged save: $(cat box-err.txt)"
grep -q '^32|V\.E\.X\.A\.　― L：English|save\.dat を読み込めなかったため（.*）、新しいゲームを始めます。最初のセーブで、古いファイルは save\.dat\.damaged として残ります。|0x' box.txt ||
  fail "the damaged save's box is not over the window, in Japanese: $(cat box.txt)"
stop
grep -q '^vexa: save.dat could not be loaded' box-err.txt || fail "the damaged save's line left standard error: $(cat box-err.txt)"
echo "window_desktop: resize, F11, Alt+Enter, remembered window, reduced scale, language, error boxes, damaged save's box"
