#!/usr/bin/env bash
# Starts the web-service stand-in over the synthetic release and the real program pointed at it in
# Xvfb, types a product key, an order id and a two-part ID code into the first input field as a
# user would, and checks after each that the product the service named is selected and shown: the
# main window's caption begins with its part number and type code.
set -euo pipefail
program="$1" standin="$2"
helpers="$(dirname "$0")/app_helpers.sh"
source "$helpers"
make_work
start_standin "$standin"

"$(dirname "$0")/../support/on_own_x_server.sh" 1280x1024x24 bash -c '
  set -u
  program=$0 work=$1
  source "$2"
  "$program" 2>"$work/program.log" & pid=$!
  wait_main || fail "main window did not show a product"

  # Replaces the text of the first input field by a typed text.
  typein() {
    xdotool windowfocus --sync "$main" key ctrl+a
    xdotool type --delay 20 "$1"
  }

  typein "$(example productkey 3)"
  shows "$(example productkey 4)" "$(example productkey 5)" || fail "product key not resolved"

  # An order id waits for Return; the service puts its part number into the field, and the next
  # Return searches it.
  typein "$(example orderid 3)"
  xdotool key Return
  for i in $(seq 1 100); do
    grep -q "orderId=$(example orderid 3) " "$work/requests.log" && break
    sleep 0.1
  done
  xdotool key Return
  shows "$(example orderid 4)" "$(example orderid 5)" || fail "order id not resolved"

  typein "$(example idcode 3)"
  shows "$(example idcode 4)" "$(example idcode 5)" || fail "ID code not resolved"
  grep -q "<Part1>$(example idcode 3)</Part1>" "$work/requests.log" ||
    fail "the ID code was not asked of the material-information service"

  kill -TERM $pid
  wait $pid
' "$program" "$work" "$helpers"
echo "product key, order id and ID code resolved online and shown"
