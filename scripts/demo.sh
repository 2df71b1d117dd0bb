#!/usr/bin/env bash
# Installs what is missing, builds, and starts the client on the built-in demo world. Without a
# display it runs under Xvfb, saves a screenshot to build/demo-screenshot.png and exits.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
scripts/install-deps.sh
scripts/build.sh

BUILD="$ROOT/build"
DEMO_HOME="$BUILD/demo-home"
mkdir -p "$DEMO_HOME"
export GALVOR_HOME="$DEMO_HOME"

PIDS=()
cleanup() {
    for pid in "${PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
}
trap cleanup EXIT

HEADLESS=0
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    HEADLESS=1
    for n in $(seq 90 120); do
        if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
            DISPLAY_NUM=$n
            break
        fi
    done
    Xvfb ":$DISPLAY_NUM" -screen 0 1280x860x24 -nolisten tcp >"$BUILD/demo-xvfb.log" 2>&1 &
    PIDS+=($!)
    export DISPLAY=":$DISPLAY_NUM"
    for _ in $(seq 1 50); do
        [ -e "/tmp/.X11-unix/X$DISPLAY_NUM" ] && break
        sleep 0.1
    done
fi

"$BUILD/bin/galvor-client" &
CLIENT=$!
PIDS+=($CLIENT)

if [ "$HEADLESS" -eq 1 ]; then
    sleep "${DEMO_SECONDS:-6}"
    WIN=$(xwininfo -root -tree 2>/dev/null | grep '"Torveks Galvor Client"' | head -1 | awk '{print $1}')
    if [ -n "$WIN" ]; then
        import -window "$WIN" "$BUILD/demo-screenshot.png"
    else
        import -window root "$BUILD/demo-screenshot.png"
    fi
    echo "screenshot: $BUILD/demo-screenshot.png"
    kill -TERM "$CLIENT" 2>/dev/null || true
    wait "$CLIENT" 2>/dev/null || true
else
    wait "$CLIENT" || true
fi
