#!/usr/bin/env bash
# The administrator's "AdditionalSettings.txt" beside the program: the data folder's description
# ends the caption, and a quick-start button in the bottom bar starts its command with the shown
# part number filled into one argument, no shell between. The button's picture is pure magenta,
# so it is found on screen by its colour.
set -euo pipefail
program="$1"
source "$(dirname "$0")/app_helpers.sh"
make_work
mkdir -p "$work/prog" "$work/bin" "$work/shared" "$work/config/Kavro"
cp "$program" "$work/prog/"
cat > "$work/bin/tool" <<FAKE
#!/bin/sh
{ echo "\$#"; for a in "\$@"; do printf '%s\n' "\$a"; done; } > "$work/args.tmp"
mv "$work/args.tmp" "$work/args"
FAKE
chmod +x "$work/bin/tool"
printf '[Settings]\r\nQuickStart1=%s "--part=%%partno%%" "two words; $(id)"\r\nCloseOnStart1=0\r\nFolderLocation=%s\r\nDescription=Shared data\r\n' \
  "$work/bin/tool" "$work/shared" > "$work/prog/AdditionalSettings.txt"
chmod 600 "$work/prog/AdditionalSettings.txt"
convert -size 16x16 xc:'#FF00FF' "BMP3:$work/prog/QuickStart1.bmp"
printf 'WindowWidth\tint\t1100\nWindowHeight\tint\t760\nWindowPositionLeft\tint\t0\nWindowPositionTop\tint\t0\n' \
  > "$work/config/Kavro/Orvanta.conf"
export WORK="$work"

"$(dirname "$0")/../support/on_own_x_server.sh" 1280x1024x24 bash -c '
  set -u
  source "$1"
  start_with_shared_data "$0" "main window did not appear"
  eval "$(xdotool getwindowgeometry --shell "$main")" # X, Y, WIDTH, HEIGHT
  spot=""
  for i in $(seq 1 50); do
    timeout 5 import -window root -crop "${WIDTH}x80+$X+$((Y + HEIGHT - 80))" +repage \
      "$WORK/shot.png" 2>/dev/null &&
      spot=$(convert "$WORK/shot.png" txt:- | awk -F"[,:]" "/#FF00FF/ { print \$1 + 0, \$2 + 0; exit }")
    [ -n "$spot" ] && break
    sleep 0.1
  done
  [ -n "$spot" ] || fail "no quick-start button shown"
  set -- $spot
  xdotool mousemove $((X + $1 + 4)) $((Y + HEIGHT - 80 + $2 + 4)) click 1
  for i in $(seq 1 100); do [ -f "$WORK/args" ] && break; sleep 0.1; done
  sleep 0.3
  kill -0 $pid 2>/dev/null || fail "the program ended although CloseOnStart1 is 0"
  close_cleanly
' "$work/prog/orvanta-pro" "$(dirname "$0")/app_helpers.sh"

[ -f "$work/args" ] || { echo "the command was not started"; exit 1; }
mapfile -t got < "$work/args"
[ "${got[0]}" = 2 ] || { echo "expected two arguments, got ${got[0]}: ${got[*]:1}"; exit 1; }
[ "${got[1]}" = "--part=5230147" ] || { echo "unexpected first argument: ${got[1]}"; exit 1; }
[ "${got[2]}" = 'two words; $(id)' ] || { echo "unexpected second argument: ${got[2]}"; exit 1; }
echo "quick start ran: ${got[*]:1}"
