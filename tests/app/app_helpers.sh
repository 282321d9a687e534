# Shell helpers of the tests that drive the real program in Xvfb; sourced, not run.
# Inside Xvfb the caller sets `work` (see make_work) and `pid` (the program's process).

# Makes the private folder of the test, where the program keeps its settings and data; it goes,
# with the stand-in, when the test ends.
make_work() {
  work=$(mktemp -d)
  standin_pid=
  trap '[ -n "$standin_pid" ] && kill "$standin_pid" 2>/dev/null; rm -rf "$work"' EXIT
  mkdir -m 700 "$work/runtime" "$work/tmp"
  export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" HOME="$work" \
    XDG_CACHE_HOME="$work/cache" XDG_STATE_HOME="$work/state" XDG_RUNTIME_DIR="$work/runtime" \
    TMPDIR="$work/tmp"
  unset QT_QPA_PLATFORM
}

# Starts the web-service stand-in on a free port and points the program's settings at it;
# further settings lines may follow as arguments ("name<TAB>kind<TAB>value").
start_standin() { # stand-in program, settings lines...
  local standin=$1 i
  shift
  "$standin" --port 0 --examples >"$work/standin.out" 2>"$work/requests.log" &
  standin_pid=$!
  for i in $(seq 1 100); do
    grep -q '^port' "$work/standin.out" && break
    kill -0 "$standin_pid" 2>/dev/null || break
    sleep 0.1
  done
  local port
  port=$(awk -F'\t' '$1 == "port" { print $2 }' "$work/standin.out")
  [ -n "$port" ] || { echo "the stand-in did not start"; cat "$work/requests.log"; return 1; }
  mkdir -p "$work/config/Kavro"
  {
    printf '# Orvanta Pro settings: name<TAB>kind<TAB>value, one value a line\n'
    printf 'ServiceBaseAddress\ttext\thttp://127.0.0.1:%s/\n' "$port"
    local line
    for line in "$@"; do printf '%s\n' "$line"; done
  } >"$work/config/Kavro/Orvanta.conf"
}

# Field of an example of the stand-in: kind productkey, orderid or idcode; field 3 the input,
# 4 the part number, 5 the type code of the product it names.
example() { # kind, field
  awk -F'\t' -v k="$1" -v f="$2" '$1 == "example" && $2 == k { print $f }' "$work/standin.out"
}

# The caption of the main window: of the windows of the program, the one that names a product.
# Sets `main` to that window when not run in a subshell.
caption() {
  local w name
  for w in $(xdotool search --onlyvisible --class '^Orvanta Pro$' 2>/dev/null); do
    name=$(xdotool getwindowname "$w" 2>/dev/null) || continue
    case "$name" in *" - "*) main=$w; echo "$name"; return 0 ;; esac
  done
  return 1
}

# Waits until the main window shows its start-up product: the catalogue is loaded and the search
# wired. The waits count seconds, not tries: under a sanitizer on a busy machine one look at the
# windows can take most of a second.
wait_main() {
  local end=$((SECONDS + 60))
  main=
  while ((SECONDS < end)); do caption >/dev/null && return 0; sleep 0.1; done
  return 1
}

# Starts the program (its output in $WORK/program.log) and waits for its main window, whose caption
# must end in the data folder's description " Shared data".
start_with_shared_data() { # program, what failed when the window does not come
  "$1" > "$WORK/program.log" 2>&1 &
  pid=$!
  work=$WORK
  wait_main || fail "$2"
  local title
  title=$(caption)
  [[ "$title" == *" Shared data" ]] || fail "caption without the description: $title"
}

# Waits until the caption begins with a part number and type code, as it does when that product
# is selected and shown.
shows() { # part number, type code
  local end=$((SECONDS + 30)) title
  while ((SECONDS < end)); do
    title=$(caption) && [[ "$title" == "$1 - $2  "* ]] && return 0
    sleep 0.1
  done
  return 1
}

# Asks the program to close as the user would (SIGTERM closes the main window) and ends the test
# unless it ended with status 0 and its output, in program.log, holds no sanitizer report.
close_cleanly() {
  local rc=0
  kill -TERM "$pid"
  wait "$pid" || rc=$?
  if grep -qE "ERROR: [A-Za-z]+Sanitizer|runtime error:" "$work/program.log" 2>/dev/null; then
    echo "the program reported a fault:"; cat "$work/program.log"; exit 1
  fi
  [ "$rc" = 0 ] || { echo "the program ended with status $rc:"; cat "$work/program.log"; exit 1; }
}

fail() {
  echo "$1"
  echo "caption: $(caption)"
  echo "program:"; cat "$work/program.log"
  echo "requests:"; cat "$work/requests.log"
  kill -9 "$pid" 2>/dev/null
  exit 1
}
