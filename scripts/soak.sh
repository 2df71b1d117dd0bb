#!/usr/bin/env bash
# A player's whole evening in MINUTES: the real client, logged in to the emulator, on Xvfb with
# openbox, walked through every section and the main menu's windows once a minute (its --tour
# testing aid) while the mouse wanders over it, against a server that now and then fails,
# stalls or goes away. Every 10 s the client's memory, descriptors, threads and X resources go
# to samples.csv; at the end it gets SIGTERM and its data files are read back. The budgets are
# checked and printed; a broken one makes the exit status 1.
#
# Usage: scripts/soak.sh MINUTES
# Environment:
#   SOAK_BUILD_DIR      build folder (build); the run's files go to SOAK_BUILD_DIR/soak-*/
#   SOAK_NO_INSTALL=1   neither install nor build; exit 77 when a tool is missing (for CTest)
#   SOAK_CLEAN_ON_PASS=1  remove the run's files when every budget is kept (for CTest)
#   SOAK_GROWTH_KIB_PER_MIN   growth rate allowed for runs under 30 minutes (6144 under
#                       10 minutes, 2048 from there on; 65536 for a client built with
#                       AddressSanitizer, whose quarantine holds freed memory for a while)
set -uo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
# shellcheck source=scripts/x-session.sh
. scripts/x-session.sh
MINUTES="${1:-}"
if ! [[ "$MINUTES" =~ ^[0-9]+$ ]] || [ "$MINUTES" -lt 1 ]; then
    echo "usage: $0 MINUTES" >&2
    exit 2
fi
BUILD="$(cd "${SOAK_BUILD_DIR:-build}" 2>/dev/null && pwd || echo "$ROOT/build")"
# A client built with AddressSanitizer keeps freed memory in its quarantine (up to 256 MiB)
# before it reuses it, so its memory swings by hundreds of MiB that are no leak: its budgets
# fit that. Its leaks are LeakSanitizer's to find, at the end.
SANITIZED=0
if ldd "$BUILD/bin/galvor-client" 2>/dev/null | grep -q 'libasan'; then
    SANITIZED=1
fi
# A few minutes of samples cannot tell a slow leak from the browser engine's own swings of a
# few MiB, so short runs only catch fast growth.
if [ "$SANITIZED" = 1 ]; then
    DEFAULT_GROWTH=65536
    END_RATIO=1.5
else
    DEFAULT_GROWTH=$([ "$MINUTES" -lt 10 ] && echo 6144 || echo 2048)
    END_RATIO=1.15
fi
GROWTH_LIMIT="${SOAK_GROWTH_KIB_PER_MIN:-$DEFAULT_GROWTH}"
TOOLS=(Xvfb openbox xdotool xwininfo xprop python3)

if [ "${SOAK_NO_INSTALL:-0}" = 1 ]; then
    for tool in "${TOOLS[@]}"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "soak skipped: $tool is not installed (scripts/install-deps.sh installs it)"
            exit 77
        fi
    done
    if [ ! -x "$BUILD/bin/galvor-client" ] || [ ! -x "$BUILD/bin/galvor-emulator" ]; then
        echo "soak skipped: no client or emulator in $BUILD/bin"
        exit 77
    fi
else
    scripts/install-deps.sh
    GALVOR_BUILD_DIR="$BUILD" scripts/build.sh >/dev/null
fi

RUN="$BUILD/soak-$(date -u +%Y%m%d-%H%M%S)-$$"
mkdir -p "$RUN/home" "$RUN/runtime"
chmod 700 "$RUN/runtime"
export GALVOR_HOME="$RUN/home" XDG_RUNTIME_DIR="$RUN/runtime" GALVOR_NO_KEYRING=1
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
echo "soak of $MINUTES min, files in $RUN"

trap stop_run_processes EXIT

free_port() {
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'
}
PORT=$(free_port)
ADDRESS="127.0.0.1:$PORT"
LOG="$RUN/emulator.log"
touch "$LOG"

# The emulator, restarted with each fault phase on the same port. Its sessions die with it, so
# the client has to log in again, as after a real server restart.
start_emulator() {
    "$BUILD/bin/galvor-emulator" --port "$PORT" --mail-every 45 --log "$LOG" "$@" \
        >>"$RUN/emulator.out" 2>&1 &
    EMU_PID=$!
    for _ in $(seq 1 100); do
        (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null && return 0
        sleep 0.05
    done
    echo "the emulator did not start:" >&2
    tail -5 "$RUN/emulator.out" >&2
    return 1
}
stop_emulator() {
    [ -n "$EMU_PID" ] || return 0
    kill "$EMU_PID" 2>/dev/null || true
    wait "$EMU_PID" 2>/dev/null || true
    EMU_PID=""
}
start_emulator || exit 1

# Each request with the second it arrived, for the rate checks.
tail -n +1 -F "$LOG" 2>/dev/null | while IFS= read -r line; do
    printf '%s %s\n' "${EPOCHREALTIME%.*}" "$line"
done >"$RUN/requests.log" &
STAMP_PID=$!

start_x_session || exit 1

"$BUILD/bin/galvor-settings" FORMWIDTH=16800 FORMHEIGHT=11400 FORMLEFT=600 FORMTOP=450 \
    MAPX=32500 MAPY=32500 MAPZ=12000 SHOWSLAB=1 SHOWFLAB=True \
    LOGINHOST="$ADDRESS" GAMEDOMAIN= SITEURL="http://$ADDRESS" \
    GLVUSERNAME=demo SAVEPASS=True AUTOLOAD=True CHATNICK=demo --password GLVPASS=demo \
    >"$RUN/settings.out" 2>&1 || { echo "galvor-settings failed" >&2; exit 1; }

CLIENT_PRELOAD=()
if [ "$SANITIZED" = 1 ]; then
    CLIENT_PRELOAD=(env "LD_PRELOAD=$(client_preload "$BUILD/bin/galvor-client")"
        "ASAN_OPTIONS=$(client_asan_options)")
fi
"${CLIENT_PRELOAD[@]}" "$BUILD/bin/galvor-client" --tour 60 >"$RUN/client.out" 2>&1 &
CLIENT_PID=$!
START=$(date +%s)
END=$((START + MINUTES * 60))

# Fault phases: the game script answers "er" to the fleets, the summary and the new messages,
# then answers slowly, then the server is gone for a while; healthy in between. Over long runs
# the failures cover each moment (every 600 s) the schedule refreshes the fleets and the
# summary, so the retries after failures are what the request budget sees; shorter runs place
# them as parts of the run, where the mailbox visits of the tour meet them.
phase_at() {
    local t=$1 r=$(($1 % 600)) p=$(($1 * 100 / (MINUTES * 60)))
    if [ "$MINUTES" -ge 10 ]; then
        if [ "$t" -ge 570 ] && [ $(( (t + 30) % 600 )) -lt 90 ]; then echo fail
        elif [ "$r" -ge 200 ] && [ "$r" -lt 260 ]; then echo slow
        elif [ "$r" -ge 400 ] && [ "$r" -lt 430 ]; then echo down
        else echo healthy; fi
    elif [ "$p" -ge 30 ] && [ "$p" -lt 45 ]; then echo fail
    elif [ "$p" -ge 55 ] && [ "$p" -lt 65 ]; then echo slow
    elif [ "$p" -ge 75 ] && [ "$p" -lt 80 ]; then echo down
    else echo healthy; fi
}
PHASE=healthy
FAULT_PHASES=0
echo "phase,start_s" >"$RUN/phases.csv"
echo "0,healthy" >>"$RUN/phases.csv"
echo "t_s,window,title" >"$RUN/boxes.csv"

# Boxes by their titles: the program's error report, never answered here, and the game's
# message and re-login boxes (titled with the application's name; Qt's 1x1 group leader carries
# it too and is no box). The main window's title is "Torveks Galvor Client".
REPORT_TITLE='Ошибка в програме'
BOX_TITLES='Torvek.s Galvor Client|Ошибка - Повторный логин'
error_windows() {
    open_windows "$REPORT_TITLE|$BOX_TITLES" | wc -l
}
# A player reads each game box and answers it with Escape: OK, or "No" to logging in again, so
# a failing server is left to the client's own retries. Each box is logged once.
declare -A SEEN_BOXES=()
answer_boxes() {
    local id rest
    while read -r id rest; do
        [ -n "$id" ] || continue
        if [ -z "${SEEN_BOXES[$id]:-}" ]; then
            SEEN_BOXES[$id]=1
            echo "$1,$id,$(sed 's/^"\([^"]*\)".*/\1/' <<<"$rest")" >>"$RUN/boxes.csv"
            if command -v import >/dev/null 2>&1 && [ "$(ls "$RUN"/box-*.png 2>/dev/null | wc -l)" -lt 8 ]; then
                import -window root "$RUN/box-$1.png" 2>/dev/null
            fi
        fi
        [[ "$rest" == \"$REPORT_TITLE\"* ]] ||
            xdotool windowactivate --sync "$id" key Escape >/dev/null 2>&1 || true
    done < <(open_windows "$REPORT_TITLE|$BOX_TITLES")
}
x_resources() {
    if command -v xrestop >/dev/null 2>&1; then
        # Windows, pixmaps and pixmap bytes the client holds on the X server, over all of its
        # connections.
        xrestop -b -m 1 2>/dev/null | awk -v pid="$CLIENT_PID" '
            / - .*\( PID: *[0-9?]+ *\):$/ { line = $0; gsub(/.*PID: *| *\):$/, "", line); mine = (line == pid) }
            mine && /^\twindows/ { w += $3 }
            mine && /^\tpixmaps/ { p += $3 }
            mine && /^\tpixmap bytes/ { b += $4 }
            END { printf "%d,%d,%d\n", w, p, b / 1024 }'
    else
        echo ",,"
    fi
}
descendants_rss() {
    local total=0 child
    for child in $(pgrep -P "$CLIENT_PID" 2>/dev/null); do
        total=$((total + $(awk '/^VmRSS/ {print $2}' "/proc/$child/status" 2>/dev/null || echo 0)))
    done
    echo "$total"
}

cpu_ticks() {
    awk '{print $14 + $15}' "/proc/$CLIENT_PID/stat" 2>/dev/null || echo 0
}
echo "t_s,rss_kib,fds,threads,x_windows,x_pixmaps,x_pixmap_kib,tree_windows,helpers_rss_kib,error_windows,phase,cpu_percent" \
    >"$RUN/samples.csv"
TICKS_PER_S=$(getconf CLK_TCK)
LAST_TICKS=0
LAST_T=0
NEXT_SAMPLE=$START
CRASHED=0
while :; do
    NOW=$(date +%s)
    [ "$NOW" -ge "$END" ] && break
    if ! kill -0 "$CLIENT_PID" 2>/dev/null; then
        CRASHED=1
        break
    fi
    T=$((NOW - START))
    WANT=$(phase_at "$T")
    if [ "$WANT" != "$PHASE" ]; then
        stop_emulator
        case "$WANT" in
        fail) start_emulator --fail o4=9 --fail o1=9 --fail o7=9 ;;
        slow) start_emulator --delay-ms 2500 ;;
        down) ;;
        healthy) start_emulator ;;
        esac
        PHASE=$WANT
        echo "$T,$PHASE" >>"$RUN/phases.csv"
        [ "$PHASE" != healthy ] && FAULT_PHASES=$((FAULT_PHASES + 1))
    fi
    answer_boxes "$T"
    if [ "$NOW" -ge "$NEXT_SAMPLE" ]; then
        NEXT_SAMPLE=$((NEXT_SAMPLE + 10))
        RSS=$(awk '/^VmRSS/ {print $2}' "/proc/$CLIENT_PID/status" 2>/dev/null)
        THREADS=$(awk '/^Threads/ {print $2}' "/proc/$CLIENT_PID/status" 2>/dev/null)
        FDS=$(ls "/proc/$CLIENT_PID/fd" 2>/dev/null | wc -l)
        TREE=$(xwininfo -root -tree 2>/dev/null | wc -l)
        # The share of one core the client used since the last sample.
        TICKS=$(cpu_ticks)
        CPU=$(( T > LAST_T ? (TICKS - LAST_TICKS) * 100 / TICKS_PER_S / (T - LAST_T) : 0 ))
        LAST_TICKS=$TICKS
        LAST_T=$T
        echo "$T,$RSS,$FDS,$THREADS,$(x_resources),$TREE,$(descendants_rss),$(error_windows),$PHASE,$CPU" \
            >>"$RUN/samples.csv"
        # The mouse wanders over the window and turns the wheel, as a hand on it would.
        WIN=$(xdotool search --name '^Torveks Galvor Client$' 2>/dev/null | head -1)
        if [ -n "$WIN" ]; then
            xdotool mousemove --window "$WIN" $((200 + RANDOM % 800)) $((150 + RANDOM % 500)) \
                click --repeat 2 5 click 4 >/dev/null 2>&1 || true
        fi
    fi
    sleep 1
done

FAILED=0
fail() {
    echo "BUDGET BROKEN: $*"
    FAILED=1
}
if [ "$CRASHED" = 1 ]; then
    wait "$CLIENT_PID"
    fail "the client ended by itself after $(( $(date +%s) - START )) s (status $?)"
    tail -20 "$RUN/client.out"
fi
[ "$PHASE" = healthy ] || { stop_emulator; start_emulator; }

LEFT_OPEN=$(error_windows)
xwininfo -root -tree >"$RUN/windows-at-end.txt" 2>/dev/null || true
command -v import >/dev/null 2>&1 && import -window root "$RUN/screen-at-end.png" 2>/dev/null

EXIT_MS=""
if [ "$CRASHED" = 0 ]; then
    end_client_with_sigterm "$CLIENT_PID"
    CLIENT_PID=""
fi
sleep 1
kill "$STAMP_PID" 2>/dev/null
wait "$STAMP_PID" 2>/dev/null
STAMP_PID=""
DURATION=$(( $(date +%s) - START ))

# Memory: over a long run the end against the first 5 minutes; over a short one the slope of a
# straight line through the samples after the first minute (start-up fills caches first).
python3 - "$RUN/samples.csv" "$MINUTES" "$GROWTH_LIMIT" "$END_RATIO" >"$RUN/memory.txt" <<'PY'
import csv, sys
rows = [r for r in csv.DictReader(open(sys.argv[1])) if r["rss_kib"]]
minutes, limit, ratio = int(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
pts = [(int(r["t_s"]), int(r["rss_kib"])) for r in rows]
broken = []
def at(t):
    near = [p for p in pts if p[0] <= t]
    return near[-1][1] if near else None
after = [p for p in pts if p[0] >= 60]
slope = 0.0
if len(after) >= 3:
    n = len(after); mx = sum(p[0] for p in after) / n; my = sum(p[1] for p in after) / n
    den = sum((p[0] - mx) ** 2 for p in after)
    slope = sum((p[0] - mx) * (p[1] - my) for p in after) / den * 60 if den else 0.0
end = pts[-1][1] if pts else 0
five = at(300)
print(f"RSS first {pts[0][1] if pts else 0} KiB, at 5 min {five} KiB, at end {end} KiB, "
      f"growth {slope:.0f} KiB/min after the first minute")
if minutes >= 30:
    if five and end > ratio * five:
        broken.append(f"RSS at the end {end} KiB is more than {ratio} x {five} KiB at 5 min")
elif slope > limit:
    broken.append(f"RSS grows {slope:.0f} KiB/min, more than {limit:.0f}")
for col in ("fds", "threads", "x_windows", "x_pixmaps", "x_pixmap_kib"):
    vals = [(int(r["t_s"]), int(r[col])) for r in rows if r[col] and int(r["t_s"]) >= 60]
    if len(vals) >= 2:
        first, last, top = vals[0][1], vals[-1][1], max(v for _, v in vals)
        print(f"{col}: {first} after 1 min, {last} at end, at most {top}")
        # Handles and X resources do not pile up: the end stays near the first minute's.
        if last > first * 1.5 + 20:
            broken.append(f"{col} grew from {first} to {last}")
# The processor: a leaked timer or a repaint storm shows as a share that climbs; the last third
# of the run stays near the first (the tour's work is the same in every minute).
cpu = [(int(r["t_s"]), int(r["cpu_percent"])) for r in rows if r.get("cpu_percent") and int(r["t_s"]) >= 60]
if len(cpu) >= 6:
    third = len(cpu) // 3
    early = sum(c for _, c in cpu[:third]) / third
    late = sum(c for _, c in cpu[-third:]) / third
    print(f"cpu: {early:.1f} % of a core in the first third, {late:.1f} % in the last")
    if late > 1.5 * early + 3:
        broken.append(f"cpu climbs from {early:.1f} % to {late:.1f} %")
for b in broken:
    print("BROKEN: " + b)
PY
cat "$RUN/memory.txt"
grep -q '^BROKEN' "$RUN/memory.txt" && fail "$(grep '^BROKEN' "$RUN/memory.txt" | sed 's/^BROKEN: //' | paste -sd';')"

# Requests per kind against the schedule: fleets ("o4=1") and the summary ("o1=1&o2=1") at most
# once per 600 s while the server is healthy, plus the backed-off retries of each fault phase
# (5, 10, 20, ... s) and a login per restart; messages once per visit of the mailbox.
python3 - "$RUN/requests.log" "$DURATION" "$FAULT_PHASES" "$RUN/phases.csv" >"$RUN/requests.txt" <<'PY'
import math, re, sys, collections
lines = [l.rstrip("\n").split(" ", 1) for l in open(sys.argv[1]) if " " in l]
duration, faults = int(sys.argv[2]), int(sys.argv[3])
def kind(req):
    path, _, query = req.partition("?")
    if not query:
        return "page:" + path.split("/")[1] if "/" in path else "page"
    items = [i.split("=", 1)[0] for i in query.split("&")]
    if "Log" in items:
        return "login"
    for k in items:
        if k not in ("a",):
            return k
    return "?"
stamps = collections.defaultdict(list)
for t, req in lines:
    stamps[kind(req)].append(int(t))
counts = {k: len(v) for k, v in stamps.items()}
print("requests per kind: " + ", ".join(f"{k}={counts[k]}" for k in sorted(counts)))
# Within a phase of L s after a failure the backoff (5, 10, 20, ... s) allows about
# log2(L / 5 + 1) tries; each phase change restarts the server and may cost one more.
phases = [l.strip().split(",") for l in open(sys.argv[4]).readlines()[1:]]
t0 = min((int(t) for t, _ in lines), default=0)
spans = []
for (start, p), nxt in zip(phases, phases[1:] + [[str(duration), "end"]]):
    spans.append((int(start), int(nxt[0]), p))
def tries(length):
    return math.ceil(math.log2(length / 5 + 1)) + 2
broken = []
allowed = {"o4": 1 + duration // 600, "o1": 1 + duration // 600}
# Entering a section with stale data loads it, also while the server fails: the fleets on the
# map and the fleets section, the summary on the overview, construction and the monitor, once
# per round of the tour.
entries = {"o4": 2, "o1": 3}
# Each refused request drops the session, so the next one logs in again.
relogins = 0
for a, b, p in spans:
    for k in allowed:
        n = sum(1 for t in stamps.get(k, []) if a <= t - t0 < b)
        if p == "fail":
            most = tries(b - a) + entries[k] * ((b - a) // 60 + 1)
            allowed[k] += most
            relogins += most
            if n > most:
                broken.append(f"{n} '{k}' requests in the {b - a} s failure phase at {a} s, "
                              f"more than the backoff's {tries(b - a)} and the tour's entries")
            # What failed comes back once the server does, within the longest wait (300 s).
            back = [t - t0 for t in stamps.get(k, []) if b <= t - t0 < b + 310]
            if n > 0 and b + 310 <= duration:
                if back:
                    print(f"{k}: back {back[0] - b} s after the failure phase at {a} s")
                else:
                    broken.append(f"'{k}' failed in the phase at {a} s and was not fetched "
                                  f"again within 310 s of its end")
        elif p != "healthy":
            allowed[k] += 2
rounds = duration // 60 + 1
budget = dict(allowed)
# The mailbox, visited once per round, fails in the failure phases as well.
relogins += sum((b - a) // 60 + 1 for a, b, p in spans if p == "fail")
budget["login"] = 2 + 2 * faults + duration // 600 + relogins
budget["o7"] = 2 * rounds + 2 * faults
for k, b in budget.items():
    print(f"{k}: {counts.get(k, 0)} of at most {b}")
    if counts.get(k, 0) > b:
        broken.append(f"{counts.get(k, 0)} '{k}' requests, more than {b}")
# No storm of any kind: at most 10 of one kind in any 10 s.
for k, ts in stamps.items():
    ts.sort()
    j = 0
    for i in range(len(ts)):
        while ts[i] - ts[j] >= 10:
            j += 1
        if i - j + 1 > 10:
            broken.append(f"storm: {i - j + 1} '{k}' requests within 10 s at {ts[i]}")
            break
print(f"total {len(lines)} requests in {duration} s")
for b in broken:
    print("BROKEN: " + b)
PY
cat "$RUN/requests.txt"
grep -q '^BROKEN' "$RUN/requests.txt" && fail "$(grep '^BROKEN' "$RUN/requests.txt" | sed 's/^BROKEN: //' | paste -sd';')"

echo "error windows open at the end: $LEFT_OPEN"
[ "$LEFT_OPEN" = 0 ] || fail "$LEFT_OPEN error window(s) left open (see $RUN/windows-at-end.txt)"
REPORTS=$(grep -c ",$REPORT_TITLE\$" "$RUN/boxes.csv" || true)
BOXES=$(( $(wc -l <"$RUN/boxes.csv") - 1 - REPORTS ))
# Each fault phase may cost a box and a re-login question at its start and end (the server's
# restart ended the session) and a question per backed-off retry of each refresh.
BOX_BUDGET=$(( 2 + FAULT_PHASES * 12 ))
echo "program error reports: $REPORTS; game boxes answered: $BOXES of at most $BOX_BUDGET"
[ "$REPORTS" = 0 ] || fail "$REPORTS program error report(s) (see $RUN/boxes.csv)"
[ "$BOXES" -le "$BOX_BUDGET" ] || fail "$BOXES game boxes, more than $BOX_BUDGET: a storm of boxes"

# Data files: each one there reads back whole and ends with CR LF (an empty list is written as
# an empty file); the map list is never empty once the map has loaded.
for name in Maplist.txt StarInfoList.txt MessageList.txt Cmplist.txt Buildlist.txt; do
    file="$GALVOR_HOME/$name"
    if [ ! -f "$file" ]; then
        [ "$name" = Maplist.txt ] || [ "$name" = MessageList.txt ] && fail "$name was not written"
        continue
    fi
    echo "$name: $(wc -l <"$file") lines, $(wc -c <"$file") bytes"
    [ -s "$file" ] || { [ "$name" = Maplist.txt ] && fail "$name is empty"; continue; }
    [ "$(tail -c 2 "$file" | od -An -tx1 | tr -d ' \n')" = 0d0a ] || fail "$name does not end with CR LF"
done
# Every line of the map list is a whole star record of nine fields.
if [ -s "$GALVOR_HOME/Maplist.txt" ]; then
    short=$(tr -d '\r' <"$GALVOR_HOME/Maplist.txt" | awk -F: 'NF < 9' | wc -l)
    [ "$short" = 0 ] || fail "Maplist.txt has $short cut records"
fi
case "$(find "$GALVOR_HOME" -maxdepth 1 -name '*.tmp' -o -maxdepth 1 -name '*.new' | wc -l)" in
0) ;;
*) fail "left-over temporary files: $(find "$GALVOR_HOME" -maxdepth 1 -name '*.tmp' -o -name '*.new')" ;;
esac
if [ -f "$GALVOR_HOME/settings.ini" ]; then
    if grep -q 'GLVUSERNAME=demo' "$GALVOR_HOME/settings.ini" && [ "$(tail -c 1 "$GALVOR_HOME/settings.ini" | od -An -tx1 | tr -d ' ')" = 0a ]; then
        echo "settings.ini: $(wc -l <"$GALVOR_HOME/settings.ini") lines"
    else
        fail "settings.ini is incomplete"
    fi
else
    fail "settings.ini was not written"
fi
if [ -x "$BUILD/bin/replay_message_list" ] && [ -f "$GALVOR_HOME/MessageList.txt" ]; then
    "$BUILD/bin/replay_message_list" "$GALVOR_HOME/MessageList.txt" >/dev/null 2>&1 ||
        fail "MessageList.txt makes its reader fail"
fi

if [ "$FAILED" = 0 ]; then
    echo "soak passed: $DURATION s, every budget kept"
    [ "${SOAK_CLEAN_ON_PASS:-0}" = 1 ] && rm -rf "$RUN"
else
    echo "soak FAILED (files in $RUN)"
fi
exit "$FAILED"
