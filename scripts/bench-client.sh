#!/usr/bin/env bash
# Figures of the real client logged in to the emulator, on Xvfb with openbox:
#
#   scripts/bench-client.sh startup [RUNS]
#       the time from exec to the last start request (login and overview, fleets, news), each
#       request timed as its line reaches the emulator's request log, over RUNS starts (5);
#       prints each and the median
#   scripts/bench-client.sh memory [SECONDS] [SECTION]
#       PSS and RSS of the client and of every process below it, SECONDS (30) after a start
#       on the overview (or on SECTION), and the names of those processes
#   scripts/bench-client.sh cpu SECTION [SECONDS] [minimized|toured]
#       the client's idle CPU share (with its child processes) over SECONDS (60) while SECTION
#       is shown; "minimized": with the window minimized; "toured": after a walk through every
#       section and window (the --tour testing aid), resting on the overview (SECTION is then
#       ignored)
#
# Environment: BENCH_BIN_DIR (build/bin) holds galvor-client, galvor-emulator and
# galvor-settings; the run's files go to a fresh folder under /tmp, removed at the end unless
# BENCH_KEEP=1.
set -uo pipefail
cd "$(dirname "$0")/.."
BIN="$(cd "${BENCH_BIN_DIR:-build/bin}" && pwd)" || exit 2
MODE="${1:-}"
case "$MODE" in
startup | memory | cpu) ;;
*)
    sed -n '2,19p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
for tool in Xvfb openbox xdotool; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool is missing (scripts/install-deps.sh)" >&2; exit 77; }
done
for program in galvor-client galvor-emulator galvor-settings; do
    [ -x "$BIN/$program" ] || { echo "no $program in $BIN" >&2; exit 2; }
done

RUN="$(mktemp -d /tmp/galvor-bench.XXXXXX)"
mkdir -p "$RUN/runtime" && chmod 700 "$RUN/runtime"
export XDG_RUNTIME_DIR="$RUN/runtime" GALVOR_NO_KEYRING=1
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

PIDS=()
CLIENT_PID=""
EMU_PID=""
STAMP_PID=""
TAIL_PID=""
cleanup() {
    stop_client
    for pid in "${PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    [ "${BENCH_KEEP:-0}" = 1 ] && echo "files kept in $RUN" || rm -rf "$RUN"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$RUN/display" >"$RUN/xvfb.log" 2>&1 &
PIDS+=($!)
for _ in $(seq 1 100); do
    [ -s "$RUN/display" ] && break
    sleep 0.05
done
[ -s "$RUN/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -1 "$RUN/display")"
openbox >"$RUN/openbox.log" 2>&1 &
PIDS+=($!)

# Every process below pid, children first found through /proc.
descendants() {
    local child
    for child in $(cat /proc/"$1"/task/*/children 2>/dev/null); do
        echo "$child"
        descendants "$child"
    done
}

# The emulator on a free port, logging each request; a stamper writes each log line with the
# time it arrived (seconds since 1970, microseconds).
start_emulator() {
    local log="$1"
    : >"$log"
    "$BIN/galvor-emulator" --port 0 --log "$log" >"$RUN/emulator.out" 2>&1 &
    EMU_PID=$!
    PIDS+=($EMU_PID)
    for _ in $(seq 1 600); do
        grep -q '^listening on ' "$RUN/emulator.out" 2>/dev/null && break
        sleep 0.05
    done
    ADDRESS="$(sed -n 's/^listening on //p' "$RUN/emulator.out" | head -1)"
    if [ -z "$ADDRESS" ]; then
        echo "the emulator did not start:" >&2
        tail -5 "$RUN/emulator.out" >&2
        exit 1
    fi
    rm -f "$RUN/stamp.fifo" && mkfifo "$RUN/stamp.fifo"
    while IFS= read -r line; do
        printf '%s %s\n' "$EPOCHREALTIME" "$line"
    done <"$RUN/stamp.fifo" >"$log.stamped" &
    STAMP_PID=$!
    tail -n +1 -F "$log" >"$RUN/stamp.fifo" 2>/dev/null &
    TAIL_PID=$!
    PIDS+=($STAMP_PID $TAIL_PID)
}
stop_emulator() {
    kill "$EMU_PID" "$TAIL_PID" 2>/dev/null
    wait "$EMU_PID" "$TAIL_PID" "$STAMP_PID" 2>/dev/null
}

# A fresh home for the demo player: logs in at start and checks the message of the day.
new_home() {
    HOME_DIR="$RUN/home-$1"
    mkdir -p "$HOME_DIR"
    GALVOR_HOME="$HOME_DIR" "$BIN/galvor-settings" FORMWIDTH=16800 FORMHEIGHT=11400 \
        FORMLEFT=600 FORMTOP=450 LOGINHOST="$ADDRESS" GAMEDOMAIN= SITEURL="http://$ADDRESS" \
        GLVUSERNAME=demo SAVEPASS=True AUTOLOAD=True POPUP=True CHATNICK=demo \
        --password GLVPASS=demo >"$RUN/settings.out" 2>&1 || { echo "galvor-settings failed" >&2; exit 1; }
}

start_client() {
    GALVOR_HOME="$HOME_DIR" "$BIN/galvor-client" "$@" >>"$RUN/client.out" 2>&1 &
    CLIENT_PID=$!
}
stop_client() {
    [ -n "$CLIENT_PID" ] || return 0
    kill "$CLIENT_PID" 2>/dev/null
    for _ in $(seq 1 100); do
        kill -0 "$CLIENT_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -9 "$CLIENT_PID" 2>/dev/null
    wait "$CLIENT_PID" 2>/dev/null
    CLIENT_PID=""
}

# Waits until the log has a line matching the pattern; false after the seconds.
wait_for_request() {
    local log="$1" pattern="$2" seconds="$3"
    for _ in $(seq 1 $((seconds * 20))); do
        grep -q -- "$pattern" "$log" 2>/dev/null && return 0
        sleep 0.05
    done
    return 1
}

# "pid ticks" for the client and every process below it: utime + stime in clock ticks.
cpu_ticks() {
    local pid fields
    for pid in "$CLIENT_PID" $(descendants "$CLIENT_PID"); do
        fields="$(sed 's/.*) //' /proc/"$pid"/stat 2>/dev/null)" || continue
        set -- $fields
        echo "$pid $((${12:-0} + ${13:-0}))"
    done
}

case "$MODE" in
startup)
    RUNS="${2:-5}"
    TIMES=()
    for run in $(seq 1 "$RUNS"); do
        LOG="$RUN/requests-$run.log"
        start_emulator "$LOG"
        new_home "$run"
        EXEC=$EPOCHREALTIME
        start_client
        # The news come last: once the brief notice is there, every start request was sent.
        if ! wait_for_request "$LOG.stamped" '/client/newsn.txt' 30; then
            echo "run $run: no news request within 30 s" >&2
            stop_client
            stop_emulator
            exit 1
        fi
        sleep 2 # a request sent right after it (the message itself) counts too
        stop_client
        LAST="$(awk '{ t = $1 } END { print t }' "$LOG.stamped")"
        COUNT="$(wc -l <"$LOG.stamped")"
        stop_emulator
        MS="$(awk -v a="$EXEC" -v b="$LAST" 'BEGIN { printf "%.0f", (b - a) * 1000 }')"
        echo "run $run: $COUNT start requests, the last $MS ms after exec"
        TIMES+=("$MS")
    done
    MEDIAN="$(printf '%s\n' "${TIMES[@]}" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')"
    echo "median over $RUNS runs: $MEDIAN ms from exec to the last start request"
    ;;
memory)
    SECONDS_IDLE="${2:-30}"
    start_emulator "$RUN/requests.log"
    new_home memory
    if [ -n "${3:-}" ]; then
        start_client --section "$3"
    else
        start_client
    fi
    wait_for_request "$RUN/requests.log" 'o1=1&o2=1' 30 || { echo "no login within 30 s" >&2; exit 1; }
    sleep "$SECONDS_IDLE"
    TOTAL_PSS=0
    TOTAL_RSS=0
    for pid in "$CLIENT_PID" $(descendants "$CLIENT_PID"); do
        PSS="$(awk '/^Pss:/ { print $2 }' /proc/"$pid"/smaps_rollup 2>/dev/null)"
        RSS="$(awk '/^Rss:/ { print $2 }' /proc/"$pid"/smaps_rollup 2>/dev/null)"
        [ -n "$PSS" ] || continue
        printf '%-8s %-20s PSS %7d KiB  RSS %7d KiB\n' "$pid" "$(cat /proc/"$pid"/comm)" "$PSS" "$RSS"
        TOTAL_PSS=$((TOTAL_PSS + PSS))
        TOTAL_RSS=$((TOTAL_RSS + RSS))
    done
    echo "in all: PSS $((TOTAL_PSS / 1024)) MiB, RSS $((TOTAL_RSS / 1024)) MiB ($SECONDS_IDLE s after start)"
    ;;
cpu)
    SECTION="${2:-1}"
    SECONDS_IDLE="${3:-60}"
    HOW="${4:-shown}"
    start_emulator "$RUN/requests.log"
    new_home cpu
    if [ "$HOW" = toured ]; then
        # A round of an hour: every section and window in turn, then the overview till its end.
        start_client --tour 3600
        SETTLE=40
    else
        start_client --section "$SECTION"
        SETTLE=10
    fi
    wait_for_request "$RUN/requests.log" 'o1=1&o2=1' 30 || { echo "no login within 30 s" >&2; exit 1; }
    sleep "$SETTLE"
    if [ "$HOW" = minimized ]; then
        WINDOW="$(xdotool search --sync --onlyvisible --name '^Torveks Galvor Client$' | head -1)"
        xdotool windowminimize --sync "$WINDOW"
        sleep 2
    fi
    cpu_ticks >"$RUN/ticks-before"
    sleep "$SECONDS_IDLE"
    cpu_ticks >"$RUN/ticks-after"
    HZ="$(getconf CLK_TCK)"
    # Each process's share (a process that started meanwhile counts from 0), then the sum.
    for pid in $(cut -d' ' -f1 "$RUN/ticks-after"); do
        printf '%s %s\n' "$pid" "$(cat /proc/"$pid"/comm 2>/dev/null || echo gone)"
    done >"$RUN/names"
    awk -v hz="$HZ" -v s="$SECONDS_IDLE" -v sec="$SECTION" -v how="$HOW" '
        FILENAME ~ /names$/ { name[$1] = $2; next }
        FILENAME ~ /before$/ { before[$1] = $2; next }
        { d = $2 - before[$1]; total += d; n[name[$1]]++; share[name[$1]] += d }
        END {
            printf "section %s (%s): %.2f %% of one core over %d s", sec, how, total * 100 / (hz * s), s
            for (p in share)
                printf "; %s x%d %.2f %%", p, n[p], share[p] * 100 / (hz * s)
            printf "\n"
        }' "$RUN/names" "$RUN/ticks-before" "$RUN/ticks-after"
    ;;
esac
