#!/usr/bin/env bash
# The real client on a machine whose clock is set while it runs. Under libfaketime (the wall
# clock only: the machine's counters and the client's timers stay real) it logs in to the
# emulator on Xvfb, then its clock goes 3 hours forward and, a few seconds later, 1 hour back.
# The emulator, not under faketime, ends a session after a few seconds without a request, as
# the game's server does after an hour, so the refresh after the jump forward finds the session
# ended: the client shows the server's message and asks once whether to log in again, which is
# answered "Да" here as a player would. Checked: the fleets and the summary are fetched again
# within a few seconds of each jump and then not again, one login after the first jump and
# none after the second, those two boxes and no other, no error report, and the exit within
# 2 s of SIGTERM.
#
# Usage: scripts/clock-jump.sh
# Environment:
#   CLOCK_JUMP_BUILD_DIR  build folder (build); the run's files go to CLOCK_JUMP_BUILD_DIR/clock-jump-*/
#   CLOCK_JUMP_CLEAN_ON_PASS=1  remove the run's files when every check passed (for CTest)
# Exit status 77 when libfaketime is not installed (scripts/install-deps.sh installs it).
set -uo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/x-session.sh
. scripts/x-session.sh
BUILD="$(cd "${CLOCK_JUMP_BUILD_DIR:-build}" 2>/dev/null && pwd || echo "$PWD/build")"
# A session ends after this many seconds without a request.
EXPIRE=6

FAKETIME_LIB=""
for lib in /usr/lib/*/faketime/libfaketime.so.1 /usr/lib/faketime/libfaketime.so.1 \
    /usr/local/lib/faketime/libfaketime.so.1; do
    if [ -r "$lib" ]; then
        FAKETIME_LIB=$lib
        break
    fi
done
if [ -z "$FAKETIME_LIB" ]; then
    echo "clock jump skipped: libfaketime is not installed (scripts/install-deps.sh installs it)"
    exit 77
fi
for tool in Xvfb openbox xdotool xwininfo xprop; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "clock jump: $tool is missing (scripts/install-deps.sh installs it)" >&2
        exit 1
    fi
done
for bin in galvor-client galvor-emulator galvor-settings; do
    if [ ! -x "$BUILD/bin/$bin" ]; then
        echo "clock jump: no $bin in $BUILD/bin" >&2
        exit 1
    fi
done

RUN=$(mktemp -d "$BUILD/clock-jump-XXXXXX")
mkdir -p "$RUN/home" "$RUN/runtime"
chmod 700 "$RUN/runtime"
export GALVOR_HOME="$RUN/home" XDG_RUNTIME_DIR="$RUN/runtime" GALVOR_NO_KEYRING=1
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

cleanup() {
    stop_run_processes
    # What libfaketime leaves behind when a process of it is killed.
    [ -n "$CLIENT_PID" ] && rm -f "/dev/shm/faketime_shm_$CLIENT_PID" "/dev/shm/sem.faketime_sem_$CLIENT_PID"
}
trap cleanup EXIT

FAILED=0
fail() {
    echo "FAILED: $*"
    FAILED=1
}
now() { echo "$EPOCHREALTIME"; }
# Seconds from $1 to $2 (both from now) with a tenth.
since() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", b - a }'; }

LOG="$RUN/emulator.log"
touch "$LOG"
"$BUILD/bin/galvor-emulator" --port 0 --expire-after "$EXPIRE" --log "$LOG" >"$RUN/emulator.out" 2>&1 &
EMU_PID=$!
for _ in $(seq 1 200); do
    grep -q '^listening on ' "$RUN/emulator.out" 2>/dev/null && break
    sleep 0.05
done
ADDRESS=$(sed -n 's/^listening on //p' "$RUN/emulator.out" | head -1)
[ -n "$ADDRESS" ] || { echo "the emulator did not start:" >&2; cat "$RUN/emulator.out" >&2; exit 1; }

# Each request with the moment it arrived.
tail -n +1 -F "$LOG" 2>/dev/null | while IFS= read -r line; do
    printf '%s %s\n' "$EPOCHREALTIME" "$line"
done >"$RUN/requests.log" &
STAMP_PID=$!

start_x_session || exit 1

"$BUILD/bin/galvor-settings" LOGINHOST="$ADDRESS" GAMEDOMAIN= SITEURL="http://$ADDRESS" \
    GLVUSERNAME=demo SAVEPASS=True AUTOLOAD=True --password GLVPASS=demo \
    >"$RUN/settings.out" 2>&1 || { echo "galvor-settings failed" >&2; exit 1; }

CLOCK_FILE="$RUN/faketime"
echo "+0" >"$CLOCK_FILE"
PRELOAD="$(client_preload "$BUILD/bin/galvor-client")"
CLIENT_ASAN_OPTIONS="${ASAN_OPTIONS:-}"
[ -n "$PRELOAD" ] && CLIENT_ASAN_OPTIONS="$(client_asan_options)"
LD_PRELOAD="${PRELOAD:+$PRELOAD }$FAKETIME_LIB" FAKETIME_TIMESTAMP_FILE="$CLOCK_FILE" \
    FAKETIME_NO_CACHE=1 FAKETIME_DONT_FAKE_MONOTONIC=1 ASAN_OPTIONS="$CLIENT_ASAN_OPTIONS" \
    "$BUILD/bin/galvor-client" >"$RUN/client.out" 2>&1 &
CLIENT_PID=$!

# Requests of a kind ("login", "o4", "o1", ...) that arrived after the moment $2.
count_after() {
    awk -v kind="$1" -v from="$2" '
        $1 > from {
            query = $2; sub(/^[^?]*\?/, "", query)
            n = split(query, items, "&"); k = ""
            for (i = 1; i <= n; ++i) {
                split(items[i], kv, "=")
                if (kv[1] == "Log") { k = "login"; break }
                if (kv[1] != "a") { k = kv[1]; break }
            }
            if (k == kind) ++count
        }
        END { print count + 0 }' "$RUN/requests.log"
}
last_request_at() { tail -1 "$RUN/requests.log" | cut -d' ' -f1; }

# The boxes by their titles: the error report, the game's message boxes (titled with the
# application's name) and the re-login question. Each box is answered with Return, its first button ("OK", "Да"), once.
REPORT_TITLE='Ошибка в програме'
MESSAGE_TITLE="Torvek's Galvor Client"
QUESTION_TITLE='Ошибка - Повторный логин'
declare -A SEEN=()
echo "t,window,title" >"$RUN/boxes.csv"
answer_boxes() {
    local id rest title
    while read -r id rest; do
        [ -n "$id" ] || continue
        title=$(sed 's/^"\([^"]*\)".*/\1/' <<<"$rest")
        if [ -z "${SEEN[$id]:-}" ]; then
            SEEN[$id]=1
            echo "$(now),$id,$title" >>"$RUN/boxes.csv"
        fi
        [ "$title" = "$REPORT_TITLE" ] ||
            xdotool windowactivate --sync "$id" key Return >/dev/null 2>&1 || true
    done < <(open_windows "$REPORT_TITLE|$MESSAGE_TITLE|$QUESTION_TITLE")
}
boxes_titled() { tail -n +2 "$RUN/boxes.csv" | cut -d, -f3- | grep -cxF "$1"; }

# Waits until the condition holds, answering boxes meanwhile; false after $1 seconds.
wait_for() {
    local deadline=$(($(date +%s) + $1))
    shift
    while [ "$(date +%s)" -le "$deadline" ]; do
        kill -0 "$CLIENT_PID" 2>/dev/null || return 1
        answer_boxes
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
loaded_after() { [ "$(count_after o4 "$1")" -ge 1 ] && [ "$(count_after o1 "$1")" -ge 1 ]; }
# Idle: no request for longer than a session lives, so the server has ended it.
idle() { [ "$(since "$(last_request_at)" "$(now)" | cut -d. -f1)" -gt "$EXPIRE" ]; }

START=$(now)
wait_for 60 loaded_after 0 || fail "the client did not load the fleets and the summary after its start"
wait_for 60 idle || fail "the client did not come to rest"

# Each jump: what the wall clock says from then on, and whether the session has ended by then.
JUMPS=("+3h" "+2h")
for step in 0 1; do
    setting=${JUMPS[$step]}
    # In one step: libfaketime rereads the file at every look at the clock, and a file caught
    # half written would set the clock back to the true time for that look.
    # The moment is taken first: the client may fetch before the next line runs.
    AT=$(now)
    echo "$setting" >"$CLOCK_FILE.new"
    mv "$CLOCK_FILE.new" "$CLOCK_FILE"
    logins_before=$(count_after login 0)
    if ! wait_for 15 loaded_after "$AT"; then
        fail "the clock set to $setting: the fleets and the summary were not fetched within 15 s"
        continue
    fi
    FIRST=$(awk -v from="$AT" '$1 > from { print $1; exit }' "$RUN/requests.log")
    DONE=$(last_request_at)
    echo "clock $setting: first request after $(since "$AT" "$FIRST") s, fleets and summary within $(since "$AT" "$DONE") s"
    awk -v from="$AT" '$1 > from' "$RUN/requests.log" | sed 's/^/    /'
    [ "$(since "$AT" "$FIRST" | cut -d. -f1)" -lt 3 ] ||
        fail "the clock set to $setting: the first request came $(since "$AT" "$FIRST") s later"
    # The refresh is done once: a few seconds more bring no second one (the session lives on
    # meanwhile: a request comes sooner than it ends).
    sleep 2.5
    answer_boxes
    for kind in o4 o1; do
        n=$(count_after "$kind" "$AT")
        want=1
        # The fleet request the server refused is made again after the new login.
        [ "$step" = 0 ] && [ "$kind" = o4 ] && want=2
        [ "$n" = "$want" ] || fail "the clock set to $setting: $n '$kind' requests, not $want"
    done
    logins=$(($(count_after login 0) - logins_before))
    want=$((step == 0 ? 1 : 0))
    [ "$logins" = "$want" ] || fail "the clock set to $setting: $logins logins, not $want"
done

echo "boxes:"
tail -n +2 "$RUN/boxes.csv" | sed 's/^/    /'
[ "$(boxes_titled "$QUESTION_TITLE")" = 1 ] || fail "$(boxes_titled "$QUESTION_TITLE") re-login questions, not 1"
[ "$(boxes_titled "$MESSAGE_TITLE")" = 1 ] ||
    fail "$(boxes_titled "$MESSAGE_TITLE") message boxes, not the server's one"
[ "$(boxes_titled "$REPORT_TITLE")" = 0 ] || fail "an error report was shown"

if kill -0 "$CLIENT_PID" 2>/dev/null; then
    end_client_with_sigterm "$CLIENT_PID"
    CLIENT_PID=""
else
    wait "$CLIENT_PID"
    fail "the client ended by itself (status $?)"
    CLIENT_PID=""
    tail -20 "$RUN/client.out"
fi

echo "run of $(since "$START" "$(now)") s, files in $RUN"
if [ "$FAILED" = 0 ]; then
    echo "clock jump: passed"
    [ "${CLOCK_JUMP_CLEAN_ON_PASS:-0}" = 1 ] && rm -rf "$RUN"
    exit 0
fi
exit 1
