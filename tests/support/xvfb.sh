#!/usr/bin/env bash
# Starts or stops the X server that the gui tests share: xvfb.sh start|stop BUILD_DIR
set -u
cmd=$1; dir=$2
pidfile=$dir/xvfb.pid; dispfile=$dir/xvfb.display
case $cmd in
  start)
    if [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null; then exit 0; fi
    rm -f "$dispfile"
    exec 3>"$dispfile.tmp"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$dir/xvfb.log" 2>&1 &
    echo $! >"$pidfile"
    exec 3>&-
    for _ in $(seq 1 100); do
      if [ -s "$dispfile.tmp" ]; then
        echo ":$(tr -d '\n' <"$dispfile.tmp")" >"$dispfile"
        rm -f "$dispfile.tmp"
        exit 0
      fi
      sleep 0.1
    done
    echo "Xvfb did not start; see $dir/xvfb.log" >&2
    exit 1 ;;
  stop)
    if [ -f "$pidfile" ]; then kill "$(cat "$pidfile")" 2>/dev/null; rm -f "$pidfile"; fi
    rm -f "$dispfile"
    exit 0 ;;
esac
echo "usage: xvfb.sh start|stop BUILD_DIR" >&2
exit 2
