#!/usr/bin/env bash
# Starts the real program in Xvfb, copies texts with xclip as another program would, and checks in
# the program's clipboard log that it searched them, cleaned, that it ignored a text too long to be
# a code, and that its own copy-back after a hit was not searched again.
set -euo pipefail
program="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" HOME="$work"
export QT_LOGGING_RULES="orvanta.clipboard.debug=true"
unset QT_QPA_PLATFORM
log="$work/program.log"
# A hit copies the part number back; the web services point at a closed local port, so the
# product-key look-up fails at once and nothing leaves the machine.
mkdir -p "$work/config/Kavro"
printf '# Orvanta Pro settings: name<TAB>kind<TAB>value, one value a line\nCB_PartNo\ttext\t1\nServiceBaseAddress\ttext\thttp://127.0.0.1:9/\n' \
  >"$work/config/Kavro/Orvanta.conf"

xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  set -u
  program=$0 log=$1
  "$program" 2>"$log" & pid=$!
  fail() { echo "$1"; cat "$log"; kill -9 $pid 2>/dev/null; exit 1; }
  waitfor() { # pattern, count
    for i in $(seq 1 100); do
      [ "$(grep -c -- "$1" "$log")" -ge "$2" ] && return 0
      sleep 0.1
    done
    return 1
  }
  # Windows come and go during the start (the splash screen); ask again until the main one is up.
  shown=
  for i in $(seq 1 300); do
    if xdotool search --onlyvisible --name "^Orvanta Pro" >/dev/null 2>&1; then shown=1; break; fi
    sleep 0.1
  done
  [ -n "$shown" ] || fail "main window did not appear"
  waitfor "watching the clipboard" 1 || fail "clipboard not watched"
  sleep 0.5

  printf " 00(12)345 \n" | xclip -selection clipboard -i
  waitfor "searched 12345 " 1 || fail "outside copy was not searched"

  head -c 399 /dev/zero | tr "\0" "8" | xclip -selection clipboard -i
  head -c 398 /dev/zero | tr "\0" "9" | xclip -selection clipboard -i
  waitfor "searched 9999" 1 || fail "398 characters were not searched"
  grep -q "searched 8888" "$log" && fail "399 characters were searched"

  # A product key counts as a hit whatever it finds: the part number is copied back, and that
  # copy of the program itself is not searched again.
  printf "7K3M9PQX2TD" | xclip -selection clipboard -i
  waitfor "searched 7K3M9PQX2TD hit" 1 || fail "product key was no hit"
  waitfor "own copy not searched" 1 || fail "the copy-back was not seen as our own"
  [ "$(grep -c ": searched" "$log")" -eq 3 ] || fail "a copy of the program was searched"
  xclip -selection clipboard -o -t TARGETS | grep -q "application/x-orvanta-own" ||
    fail "the clipboard does not hold the program copy"

  kill -TERM $pid
  wait $pid
' "$program" "$log"
echo "outside copies searched; over-long text ignored; own copy-back not searched"
