# Starts a private Xvfb for tests that drive a real display, unless DISPLAY already works.
# Sourced by scripts; sets DISPLAY and stops the server when the calling script exits.
start_xvfb() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    return 0
  fi
  local n
  for n in $(seq 90 120); do
    [ -e "/tmp/.X${n}-lock" ] && continue
    # -noreset: without it the server resets whenever its last client leaves, which puts
    # the pointer back in the middle between two xdotool calls.
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    TALLIX_XVFB_PID=$!
    export DISPLAY=":$n"
    local i
    for i in $(seq 1 50); do
      xdpyinfo >/dev/null 2>&1 && { trap 'kill $TALLIX_XVFB_PID 2>/dev/null || true' EXIT; return 0; }
      sleep 0.1
    done
    kill "$TALLIX_XVFB_PID" 2>/dev/null || true
  done
  echo "xvfb: could not start a display" >&2
  return 1
}
