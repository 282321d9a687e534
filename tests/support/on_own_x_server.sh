#!/usr/bin/env bash
# Runs a command on an X server of its own: on_own_x_server.sh WIDTHxHEIGHTxDEPTH command args...
# The server takes a display number drawn at random from a high range, and another if that one is
# taken, and names it once it listens (-displayfd): tests and other X servers started side by side
# never race for the low numbers, where a server just ending could still remove a newer one's
# socket.
set -u
screen=$1
shift
dir=$(mktemp -d)
xpid=
trap '[ -n "$xpid" ] && kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null; rm -rf "$dir"' EXIT
display=
for _ in $(seq 1 20); do
  number=$((1000 + RANDOM % 30000))
  : >"$dir/display"
  Xvfb ":$number" -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/display" \
    2>"$dir/server.log" &
  xpid=$!
  end=$((SECONDS + 60))
  until grep -q . "$dir/display"; do
    kill -0 "$xpid" 2>/dev/null && ((SECONDS < end)) || break
    sleep 0.1
  done
  if grep -q . "$dir/display"; then
    display=$(head -n 1 "$dir/display")
    break
  fi
  kill "$xpid" 2>/dev/null
  wait "$xpid" 2>/dev/null
  xpid=
done
if [ -z "$display" ]; then
  echo "the X server did not start:"
  cat "$dir/server.log"
  exit 1
fi
export DISPLAY=":$display"
"$@"
rc=$?
[ "$rc" = 0 ] || { echo "X server $DISPLAY, its log:"; cat "$dir/server.log"; }
exit "$rc"
