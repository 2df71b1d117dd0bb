# Sourced by the scripts that run the real client on a virtual X server (soak.sh,
# clock-jump.sh). The caller sets RUN (the run's folder) and defines fail().

# The processes of a run, ended with it by stop_run_processes (the caller's EXIT trap).
EMU_PID=""
XVFB_PID=""
WM_PID=""
CLIENT_PID=""
STAMP_PID=""
stop_run_processes() {
    for pid in $CLIENT_PID $STAMP_PID $EMU_PID $WM_PID $XVFB_PID; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
}

# Starts Xvfb and the openbox window manager on it and waits until the manager runs (it names
# its check window on the root window); sets DISPLAY, XVFB_PID and WM_PID. False when either
# does not come up within 20 s.
start_x_session() {
    Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$RUN/display" >"$RUN/xvfb.log" 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 1 100); do
        [ -s "$RUN/display" ] && break
        sleep 0.05
    done
    if [ ! -s "$RUN/display" ]; then
        echo "Xvfb did not start" >&2
        return 1
    fi
    export DISPLAY=":$(head -1 "$RUN/display")"
    openbox >"$RUN/openbox.log" 2>&1 &
    WM_PID=$!
    for _ in $(seq 1 400); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.05
    done
    echo "openbox did not start" >&2
    return 1
}

# The windows whose title matches the extended regular expression $1, one line each:
# '0x… "title": …'. Qt's 1x1 group leader carries the application's name too and is no box.
open_windows() {
    xwininfo -root -tree 2>/dev/null | grep -E "^ *0x[0-9a-f]+ \"($1)\":" | grep -v ' 1x1+'
}

# Ends the client $1 with SIGTERM, as the desktop does at logout: it must be gone within 2 s,
# with status 0; one still running after 10 s is killed. Sets EXIT_MS.
end_client_with_sigterm() {
    local pid=$1 t0 status
    t0=$(date +%s%N)
    kill -TERM "$pid"
    for _ in $(seq 1 200); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid" 2>/dev/null
        fail "the client still ran 10 s after SIGTERM"
    fi
    wait "$pid" 2>/dev/null
    status=$?
    EXIT_MS=$((($(date +%s%N) - t0) / 1000000))
    echo "exit after SIGTERM: $EXIT_MS ms (status $status)"
    [ "$EXIT_MS" -le 2000 ] || fail "exit took $EXIT_MS ms, more than 2000 ms"
    [ "$status" = 0 ] || fail "exit status $status after SIGTERM"
}

# What a client built with AddressSanitizer needs preloaded, first, when it runs here: the
# sanitizer's runtime, which must come before any other preloaded library, and the GL driver the
# browser engine loads, kept loaded so that LeakSanitizer sees the memory its globals hold as
# reachable rather than leaked. Prints nothing for an ordinary build.
client_preload() {
    local asan driver=/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so
    asan="$(ldd "$1" 2>/dev/null | awk '/libasan/ {print $3}')"
    [ -n "$asan" ] || return 0
    if [ -f "$driver" ]; then echo "$asan $driver"; else echo "$asan"; fi
}

# The sanitizer's options for such a client: the browser engine's own code frees some of its
# objects through a base of another size, which is no fault of the client's.
client_asan_options() {
    echo "${ASAN_OPTIONS:+$ASAN_OPTIONS:}new_delete_type_mismatch=0"
}
