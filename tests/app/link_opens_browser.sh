#!/usr/bin/env bash
# A click on a link label of the detail panel opens the browser chosen in the settings: a fake
# "firefox" first on PATH must receive exactly the photo link of the shown product as its one
# argument. The label is found on screen by its link colour (pure blue).
set -euo pipefail
program="$1"
source "$(dirname "$0")/app_helpers.sh"
make_work
mkdir -p "$work/bin" "$work/config/Kavro"
cat > "$work/bin/firefox" <<FAKE
#!/bin/sh
{ echo "\$#"; for a in "\$@"; do printf '%s\n' "\$a"; done; } > "$work/args.tmp"
mv "$work/args.tmp" "$work/args"
FAKE
chmod +x "$work/bin/firefox"
printf 'Browser\tint\t1\nWindowWidth\tint\t1100\nWindowHeight\tint\t760\nWindowPositionLeft\tint\t0\nWindowPositionTop\tint\t0\n' \
  > "$work/config/Kavro/Orvanta.conf"
export PATH="$work/bin:$PATH" WORK="$work"

"$(dirname "$0")/../support/on_own_x_server.sh" 1280x1024x24 bash -c '
  set -u
  source "$1"
  work=$WORK
  "$0" > "$WORK/program.log" 2>&1 & pid=$!
  fail() { echo "$1"; kill -9 $pid 2>/dev/null; exit 1; }
  # The splash screen shares the class; the main window is the one that names a product.
  wid=""
  for i in $(seq 1 300); do
    for w in $(xdotool search --onlyvisible --class "^Orvanta Pro$" 2>/dev/null); do
      case "$(xdotool getwindowname "$w" 2>/dev/null)" in *" - "*) wid=$w ;; esac
    done
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || fail "main window did not appear"
  eval "$(xdotool getwindowgeometry --shell "$wid")" # X, Y, WIDTH, HEIGHT
  # Right of the input fields (at least 260 wide), their search button and the product search
  # label below them, the top-most row of link-blue pixels holds the link labels of the detail panel;
  # the left-most is the photo link.
  left=315
  spot=""
  for i in $(seq 1 100); do
    timeout 5 import -window root -crop "$((WIDTH - left))x$((HEIGHT * 2 / 5))+$((X + left))+$Y" \
      +repage "$WORK/shot.png" 2>/dev/null &&
      spot=$(convert "$WORK/shot.png" txt:- | awk -F"[,:]" "
        /#0000FF/ { x = \$1 + 0; y = \$2 + 0; if (!n || y < top) top = y; n++; px[n] = x; py[n] = y }
        END { if (!n) exit; best = -1
              for (k = 1; k <= n; k++)
                if (py[k] <= top + 6 && (best < 0 || px[k] < best)) { best = px[k]; by = py[k] }
              print best, by }")
    # Click only once the label stands still: two looks in a row find it at the same spot.
    [ -n "$spot" ] && [ "$spot" = "${last:-}" ] && break
    last=$spot spot=""
    sleep 0.2
  done
  [ -n "$spot" ] || spot=${last:-}
  [ -n "$spot" ] || fail "no link label shown"
  set -- $spot
  xdotool mousemove $((X + left + $1 + 2)) $((Y + $2)) click 1
  for i in $(seq 1 100); do [ -f "$WORK/args" ] && break; sleep 0.1; done
  close_cleanly
' "$program" "$(dirname "$0")/app_helpers.sh"

[ -f "$work/args" ] || { echo "the browser was not started"; exit 1; }
mapfile -t got < "$work/args"
[ "${got[0]}" = 1 ] || { echo "expected one argument, got ${got[0]}: ${got[*]:1}"; exit 1; }
[[ "${got[1]}" =~ ^https?://[^[:space:]]+/Qarto3PartImage\.asp\?part=5230147\&type=photo$ ]] ||
  { echo "unexpected link: ${got[1]}"; exit 1; }
echo "browser started with ${got[1]}"
