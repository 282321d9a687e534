#!/usr/bin/env bash
# Runs the keystroke benchmark on a private X server: bench/keys/run.sh [BUILD_DIR] [OPTIONS]
# (options of bench_keys: --count N, --seed S, --trace, --silent-service). Builds what it needs
# first.
set -euo pipefail
build="$(cd "${1:-$(dirname "$0")/../../build}" && pwd)"
shift || true
cmake --build "$build" --target bench_keys bench_bare_window bench_floor_window orvanta-pro \
  orvanta-pro-x10 >/dev/null

display_file="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -f "$display_file"' EXIT
for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$display_file")"
# The floor's row: plain widgets making the same kinds of change, with a plain look-up and
# pictures drawn beforehand.
"$build/bench/bench_keys" "$@" "$build/bench/bench_bare_window" \
  "floor=$build/bench/bench_floor_window:$build/data/release/tables" \
  "release=$build/orvanta-pro:$build/data/release/tables" \
  "ten times the release=$build/orvanta-pro-x10:$build/bench/release-x10/tables"
