#!/usr/bin/env bash
# Runs a test program on an X server of its own under a window manager, for
# the tests where focus, stacking and placement are a window manager's work:
# xvfb_wm.sh PROGRAM [ARGS...]. Listing a program's tests needs no server.
set -u
for arg in "$@"; do
  if [ "$arg" = --gtest_list_tests ]; then exec "$@"; fi
done
dir=$(mktemp -d "${TMPDIR:-/tmp}/zq_wm.XXXXXX")
xvfb=; wm=
stop() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  xvfb=; wm=
}
trap 'stop; rm -rf "$dir"' EXIT

# The server and the window manager; false when either does not come up.
start() {
  rm -f "$dir/display"
  exec 3>"$dir/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$dir/xvfb.log" 2>&1 &
  xvfb=$!
  exec 3>&-
  for _ in $(seq 1 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
  [ -s "$dir/display" ] || return 1
  export DISPLAY=":$(tr -d '\n' <"$dir/display")"
  for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  # The window manager's own settings, not the user's.
  HOME="$dir" openbox --sm-disable >"$dir/wm.log" 2>&1 &
  wm=$!
  for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
    kill -0 "$wm" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Servers of other runs on the machine may take the same display number at
# the same moment: a start that fails is tried again on a fresh server.
for try in 1 2 3 4 5; do
  start && break
  stop
  if [ "$try" = 5 ]; then
    echo "no X server with a window manager could be started:" >&2
    cat "$dir/xvfb.log" "$dir/wm.log" >&2
    exit 1
  fi
  sleep 1
done
unset ZINDLE_XVFB_DISPLAY_FILE
"$@"
