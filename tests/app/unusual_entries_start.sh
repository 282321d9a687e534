#!/usr/bin/env bash
# A real start with entries a careful program must not trust: a FIFO named like an add-on file in
# the data folder and in place of the logo (an open of either waits for a writer for ever), and an
# "AdditionalSettings.txt" that every user may change. The window comes up with its product, the
# FIFO is named as skipped, and the start notice says why the quick-start button is not shown.
set -euo pipefail
program="$1"
source "$(dirname "$0")/app_helpers.sh"
make_work
mkdir -p "$work/prog" "$work/data" "$work/config/Kavro"
cp "$program" "$work/prog/"
printf '[Settings]\r\nQuickStart1=/bin/true\r\nFolderLocation=%s\r\nDescription=Shared data\r\n' \
  "$work/data" > "$work/prog/AdditionalSettings.txt"
chmod 666 "$work/prog/AdditionalSettings.txt"
convert -size 16x16 xc:'#FF00FF' "BMP3:$work/prog/QuickStart1.bmp"
mkfifo "$work/data/ProductFilter3.txt" "$work/prog/Logo.jpg"
export WORK="$work"

"$(dirname "$0")/../support/on_own_x_server.sh" 1280x1024x24 bash -c '
  set -u
  source "$1"
  start_with_shared_data "$0" "the main window did not show its product: the start hung"
  for i in $(seq 1 50); do
    grep -q "ProductFilter3.txt" "$WORK/program.log" &&
      grep -q "AdditionalSettings.txt can be changed by other users" "$WORK/program.log" && break
    sleep 0.1
  done
  grep -q "Not regular files, skipped: ProductFilter3.txt" "$WORK/program.log" ||
    fail "the FIFO in the data folder is not named"
  grep -q "quick-start buttons of \"$WORK/prog/AdditionalSettings.txt\" are not shown: $WORK/prog/AdditionalSettings.txt can be changed by other users" \
    "$WORK/program.log" || fail "no word on the refused quick-start buttons"
  kill -TERM $pid
  for i in $(seq 1 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  kill -0 $pid 2>/dev/null && fail "the program did not end"
  exit 0
' "$work/prog/orvanta-pro" "$(dirname "$0")/app_helpers.sh"
echo "started past the FIFOs and named them"
