#!/usr/bin/env bash
# Starts the real program in Xvfb, pointed at the web-service stand-in over the synthetic release,
# and copies texts with xclip as another program would. Checks that a copied part number (with
# blanks, parentheses and leading zeros to clean away), product key, order id and ID code each
# end with their product selected and shown (the main window's caption), that a text too long to
# be a code is ignored, and, in the program's clipboard log, that every outside copy was searched
# once and the program's own copy-back after a hit never.
set -euo pipefail
program="$1" standin="$2"
helpers="$(dirname "$0")/app_helpers.sh"
export QT_LOGGING_RULES="orvanta.clipboard.debug=true"
source "$helpers"
make_work
# A hit copies the part number back to the clipboard.
start_standin "$standin" "$(printf 'CB_PartNo\ttext\t1')"

"$(dirname "$0")/../support/on_own_x_server.sh" 1280x1024x24 bash -c '
  set -u
  program=$0 work=$1
  source "$2"
  log="$work/program.log"
  "$program" 2>"$log" & pid=$!
  waitfor() { # pattern, count
    for i in $(seq 1 100); do
      [ "$(grep -c -- "$1" "$log")" -ge "$2" ] && return 0
      sleep 0.1
    done
    return 1
  }
  wait_main || fail "main window did not show a product"
  waitfor "watching the clipboard" 1 || fail "clipboard not watched"

  pn=$(example productkey 4) type=$(example productkey 5)
  printf " 00(%s)%s \n" "${pn:0:2}" "${pn:2}" | xclip -selection clipboard -i
  shows "$pn" "$type" || fail "copied part number not shown"
  waitfor "searched $pn hit" 1 || fail "copied part number not searched as $pn"
  # The copy-back of the program itself is seen as its own and not searched.
  waitfor "own copy not searched" 1 || fail "the copy-back was not seen as our own"
  [ "$(xclip -selection clipboard -o | tr -d "\r")" = "$pn" ] ||
    fail "the part number was not copied back"
  xclip -selection clipboard -o -t TARGETS | grep -q "application/x-orvanta-own" ||
    fail "the clipboard does not hold the program copy"

  # Each change is read when its event is handled: a second copy right behind the first would be
  # what both events read, and be counted twice. So the next copy waits until this one was read.
  seen=$(grep -c "nothing to search" "$log")
  head -c 399 /dev/zero | tr "\0" "8" | xclip -selection clipboard -i
  waitfor "nothing to search" $((seen + 1)) || fail "399 characters were not read"
  head -c 398 /dev/zero | tr "\0" "9" | xclip -selection clipboard -i
  waitfor "searched 9999" 1 || fail "398 characters were not searched"
  grep -q "searched 8888" "$log" && fail "399 characters were searched"

  # Codes the service resolves; each shows another product than the one before.
  for kind in orderid idcode productkey; do
    printf "%s" "$(example $kind 3)" | xclip -selection clipboard -i
    shows "$(example $kind 4)" "$(example $kind 5)" || fail "copied $kind not shown"
  done

  # Five outside copies searched, each once; the copy-backs of the hits never.
  waitfor "searched $(example productkey 3) hit" 1 || fail "product key was no hit"
  [ "$(grep -c ": searched" "$log")" -eq 5 ] || fail "a copy was searched twice or not at all"

  kill -TERM $pid
  wait $pid
' "$program" "$work" "$helpers"
echo "outside copies searched and shown; over-long text ignored; own copy-back not searched"
