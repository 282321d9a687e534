#!/usr/bin/env bash
# Starts the real program in Xvfb, waits for its main window (found by its window class: the
# caption names the shown product), asks it to close (SIGTERM closes the
# main window like the user would) and checks that it ended cleanly and kept its settings, and that
# the start loaded no library that only later features use.
set -euo pipefail
program="$1"
source "$(dirname "$0")/app_helpers.sh"
make_work

"$(dirname "$0")/../support/on_own_x_server.sh" 1280x1024x24 bash -c '
  set -u
  "$0" & pid=$!
  if ! xdotool search --sync --onlyvisible --class "^Orvanta Pro$" >/dev/null 2>&1 & wpid=$!; then :; fi
  for i in $(seq 1 300); do
    if ! kill -0 $wpid 2>/dev/null; then break; fi
    sleep 0.1
  done
  if kill -0 $wpid 2>/dev/null; then kill $wpid; echo "main window did not appear"; kill -9 $pid; exit 1; fi
  sleep 1
  # Nothing is stored yet: the cipher, the secret service and the spreadsheet writer stay unloaded.
  # (libcrypto itself may come with Qt'"'"'s TLS for the version check.)
  if grep -E "orvanta-(crypto|keychain|sheet)\.so|xlsxwriter|keychain" /proc/$pid/maps; then
    echo "a fresh start loaded a module it does not need"; kill -9 $pid; exit 1
  fi
  kill -TERM $pid
  wait $pid
' "$program"
grep -q '^GUID' "$work/config/Kavro/Orvanta.conf"
echo "main window shown and closed cleanly"
