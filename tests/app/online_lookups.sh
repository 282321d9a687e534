#!/usr/bin/env bash
# Starts the web-service stand-in over the synthetic release and the real program pointed at it in
# Xvfb, types a product key, an order id and a two-part ID code into the first input field as a
# user would, and checks after each that the product the service named is selected and shown: the
# main window's caption begins with its part number and type code.
set -euo pipefail
program="$1" standin="$2"
work=$(mktemp -d)
standin_pid=
cleanup() {
  [ -n "$standin_pid" ] && kill "$standin_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" HOME="$work"
unset QT_QPA_PLATFORM

# The stand-in takes a free port and names it, with inputs it resolves and their products.
"$standin" --port 0 --examples >"$work/standin.out" 2>"$work/requests.log" &
standin_pid=$!
for i in $(seq 1 100); do
  grep -q '^port' "$work/standin.out" && break
  kill -0 "$standin_pid" 2>/dev/null || break
  sleep 0.1
done
port=$(awk -F'\t' '$1 == "port" { print $2 }' "$work/standin.out")
[ -n "$port" ] || { echo "the stand-in did not start"; cat "$work/requests.log"; exit 1; }
mkdir -p "$work/config/Kavro"
printf '# Orvanta Pro settings: name<TAB>kind<TAB>value, one value a line\nServiceBaseAddress\ttext\thttp://127.0.0.1:%s/\n' \
  "$port" >"$work/config/Kavro/Orvanta.conf"

xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  set -u
  program=$0 work=$1
  "$program" 2>"$work/program.log" & pid=$!
  fail() {
    echo "$1"; echo "caption: $(caption)"; echo "requests:"; cat "$work/requests.log"
    kill -9 $pid 2>/dev/null; exit 1
  }
  # The caption of the main window: of the windows of the program, the one that names a product.
  caption() {
    for w in $(xdotool search --onlyvisible --class "^Orvanta Pro$" 2>/dev/null); do
      name=$(xdotool getwindowname "$w" 2>/dev/null) || continue
      case "$name" in *" - "*) main=$w; echo "$name"; return 0 ;; esac
    done
    return 1
  }
  # Waits until the caption begins with the part number and type code of an example.
  shows() { # part number, type code
    for i in $(seq 1 150); do
      title=$(caption) && [[ "$title" == "$1 - $2  "* ]] && return 0
      sleep 0.1
    done
    return 1
  }
  example() { awk -F"\t" -v k="$1" -v f="$2" "\$1 == \"example\" && \$2 == k { print \$f }" \
                "$work/standin.out"; }
  # Replaces the text of the first input field by a typed text.
  typein() {
    xdotool windowfocus --sync "$main" key ctrl+a
    xdotool type --delay 20 "$1"
  }

  # The start-up product is shown once the catalogue is loaded and the search input wired.
  main=
  for i in $(seq 1 300); do caption >/dev/null && break; sleep 0.1; done
  [ -n "$main" ] || fail "main window did not show a product"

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
' "$program" "$work"
echo "product key, order id and ID code resolved online and shown"
