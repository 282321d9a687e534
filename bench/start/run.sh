#!/usr/bin/env bash
# Runs the start benchmark on a private X server: bench/start/run.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
build="${1:-$(dirname "$0")/../../build}"
rounds="${2:-7}"
helper=""
# Chromium's sandbox cannot start for root; Zeal's documentation view would not come up.
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
[ -x "$build/orvanta-web" ] && helper="$build/orvanta-web"
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bench/bench_start" \
  "$build/bench/bench_bare_window" "$build/orvanta-pro" "$helper" "$rounds"
