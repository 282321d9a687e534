#!/usr/bin/env bash
# Runs a command on an X server of its own: on_own_x_server.sh WIDTHxHEIGHTxDEPTH command args...
# Xvfb chooses a free display itself and names it once it listens (-displayfd), so tests and other
# X servers started side by side never race for one number, as with a number picked beforehand.
set -u
screen=$1
shift
dir=$(mktemp -d)
xpid=
trap '[ -n "$xpid" ] && kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null; rm -rf "$dir"' EXIT
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/display" 2>"$dir/server.log" &
xpid=$!
end=$((SECONDS + 60))
until [ -s "$dir/display" ] && grep -q . "$dir/display"; do
  if ! kill -0 "$xpid" 2>/dev/null || ((SECONDS >= end)); then
    echo "the X server did not start:"
    cat "$dir/server.log"
    exit 1
  fi
  sleep 0.1
done
DISPLAY=:$(head -n 1 "$dir/display")
export DISPLAY
"$@"
