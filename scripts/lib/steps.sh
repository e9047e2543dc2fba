# One line a step, for the scripts a newcomer runs first (scripts/demo, scripts/designer).
# Sourced after `steps_prefix` is set to the script's name; gives `step`, the progress readers
# `packages_progress` and `build_progress`, and a `$logs` folder removed at exit.
# step [--progress FUNCTION] WHAT COMMAND...: one line for the step, its output kept aside
# unless it fails.

logs=$(mktemp -d)
reporter=""
stop_reporter() {
  if [ -n "$reporter" ]; then
    kill "$reporter" 2>/dev/null || true
    wait "$reporter" 2>/dev/null || true
    reporter=""
  fi
}
trap 'stop_reporter; rm -rf "$logs"' EXIT
# Without this, an interrupt would leave the reporter writing over the shell's prompt.
trap 'exit 130' INT TERM

# How far a step is, read from the end of its log: the latest report of scripts/install-deps
# --progress, and the percentage that CMake's Makefiles (or Ninja's count) print.
package_reports='^install-deps: (updating the package lists|(downloading|unpacking|setting up) [0-9]+/[0-9]+)$'
packages_progress() {
  grep -a -E "$package_reports" "$1" | tail -n 1 | sed 's/^install-deps: //'
}
build_progress() {
  grep -a -o -E '^\[ *[0-9]+%\]|^\[[0-9]+/[0-9]+\]' "$1" | tail -n 1 | tr -d '[] '
}

# Rewrites the step's line with its progress until it is stopped, cut to the terminal's width:
# a line that wrapped could no longer be rewritten in place.
report() {
  local line=$1 log=$2 progress=$3 width=$4 now shown=""
  while sleep 0.5; do
    now=$("$progress" "$log" 2>/dev/null || true)
    [ -z "$now" ] || [ "$now" = "$shown" ] && continue
    shown=$now
    printf '\r\033[K%s' "$(printf '%s %s' "$line" "$now" | cut -c "1-$((width - 1))")"
  done
}

# step [--progress FUNCTION] WHAT COMMAND...: one line for the step, its output kept aside
# unless it fails. The command runs in the foreground, as typed; only the reporter is in the
# background, and only on a terminal: a log gets the final line alone.
step() {
  local progress=""
  if [ "$1" = --progress ]; then
    progress=$2
    shift 2
  fi
  local what=$1 log="$logs/$SECONDS-$RANDOM.log" started=$SECONDS status=0
  shift
  : >"$log"
  printf '%s: %s ... ' "$steps_prefix" "$what"
  if [ -n "$progress" ] && [ -t 1 ]; then
    # The terminal's width is asked here: in the background job, tput no longer sees the
    # terminal and answers 80.
    local width
    width=$(tput cols 2>/dev/null || echo 80)
    report "$steps_prefix: $what ..." "$log" "$progress" "$width" &
    reporter=$!
  fi
  "$@" >"$log" 2>&1 || status=$?
  if [ -n "$reporter" ]; then
    stop_reporter
    printf '\r\033[K%s: %s ... ' "$steps_prefix" "$what"
  fi
  if [ "$status" -eq 0 ]; then
    echo "done ($((SECONDS - started)) s)"
  else
    echo "failed"
    # Everything the step printed but the package reports, a line for each package, which
    # would bury apt's own words.
    grep -a -v -E "$package_reports" "$log" >&2 || true
    echo "$steps_prefix: $what failed" >&2
    exit 1
  fi
}

